/*
 * Serves the game's tuning values through IGameConfig from two stores. Most getters read
 * m_gameConfig, the record the constructor copied out of the settings list for the running
 * product; the note records, the difficulty list, the rate popup count and the infinite life flag
 * come from m_settings. Both stores are filled before the constructor returns, so the getters can
 * be used before Awake. SetGameConfig and SetInfiniteLife are the ways to change the answers
 * afterwards, and each touches only its own store.
 */
#pragma once

#include <string>
#include <string_view>

#include "framework/config/ConfiguratorSettings.hpp"
#include "framework/config/GameConfig.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/SQVersion.hpp"

namespace sqg {

// The game's IGameConfig: a component made once from the configurator
// template when the framework scene is installed, kept for the whole run. It
// answers from the record of the running product, except for the handful of
// values the configurator itself holds.
class Configurator : public BaseComponent, public IGameConfig {
 public:
  // Also the default prefix of the ConfigLoader functions, so by default the entry the loader
  // insists on is the one selected here.
  static constexpr std::string_view kProductPrefix = SQVersion::GetPrefix();

  // Selects the first entry whose gameName equals the product prefix without
  // its slashes ("SQ_1"); throws std::runtime_error when none does. The choice
  // is made here rather than in Awake so that the record is there for anyone
  // injected with the configuration, whatever order the objects wake in.
  explicit Configurator(ConfiguratorSettings settings,
                        std::string_view productPrefix = kProductPrefix);

  // "EasyDifficulty", "MediumDifficulty", "HardDifficulty" for 0..2.
  static std::string GetDifficultyName(int index);

  // The product name matched against GameConfigInit.gameName.
  static std::string ProductName(std::string_view productPrefix);

  // Gives the whole record, including fields that have no getter in IGameConfig, such as
  // MenuMusic.
  const GameConfig& gameConfig() const { return m_gameConfig; }
  // Swaps the whole record at once. It is taken as given, so the rules the loader enforces, such
  // as ascending thresholds and a coin score above 0, are the caller's to keep.
  void SetGameConfig(GameConfig config) { m_gameConfig = std::move(config); }

  float SongPitch() const override { return m_gameConfig.SongPitch; }
  float MusicGameVolume() const override { return m_gameConfig.MusicGameVolume; }
  float SecondsInTheFutureToSpawnNotes() const override {
    return m_gameConfig.SecondsInTheFutureToSpawnNotes;
  }
  float SecondsToDestroynote() const override { return m_gameConfig.SecondsToDestroynote; }
  float SecondsToStartPlay() const override { return m_gameConfig.SecondsToStartPlay; }
  float LineLargeWidth() const override { return m_gameConfig.LineLargeWidth; }
  int NoteMissManiaLoss() const override { return m_gameConfig.NoteMissManiaLoss; }
  int NoteHitManiaIncrement() const override { return m_gameConfig.NoteHitManiaIncrement; }
  // Like the other getters that return a reference, this points into the component itself: it must
  // not outlive the component, and it shows the new contents after SetGameConfig. Iterators or
  // element references taken from it do not survive that call.
  const std::vector<int>& ScoresNormalNote() const override {
    return m_gameConfig.ScoresNormalNote;
  }
  int ScoreLargeNote() const override { return m_gameConfig.ScoreLargeNote; }
  int ScoreConnectedNote() const override { return m_gameConfig.ScoreConnectedNote; }
  int ScorePerSecond() const override { return m_gameConfig.ScorePerSecond; }
  const std::vector<float>& ComboHitDistanceValue() const override {
    return m_gameConfig.ComboHitDistanceValue;
  }
  int SpecialModeScoreToMultiplyPerHit() const override {
    return m_gameConfig.SpecialModeScoreToMultiplyPerHit;
  }
  int ScoreToEarnOneCoin() const override { return m_gameConfig.ScoreToEarnOneCoin; }
  // Returned by reference to spare copying the key vector on each lookup.
  const AnimationCurve& CurveSpeed() const override { return m_gameConfig.CurveSpeed; }
  float TimeToScaleNoteUpInButtonEffect() const override {
    return m_gameConfig.TimeToScaleNoteUpInButtonEffect;
  }
  float TimeToScaleNoteDownInButtonEffect() const override {
    return m_gameConfig.TimeToScaleNoteDownInButtonEffect;
  }
  const std::vector<int>& HitRateToEarnStars() const override {
    return m_gameConfig.HitRateToEarnStars;
  }
  int CoinsToBuyContinue() const override { return m_gameConfig.CoinsToBuyContinue; }
  int CoinsEarneadPerVideoWatched() const override {
    return m_gameConfig.CoinsEarneadPerVideoWatched;
  }
  std::int64_t VibrateMsOnNoteHit() const override { return m_gameConfig.VibrateMsOnNoteHit; }
  int VibrateAmplitudeOnNoteHit() const override { return m_gameConfig.VibrateAmplitudeOnNoteHit; }
  render::Color ColorParticleRed() const override { return m_gameConfig.ColorParticleRed; }
  render::Color ColorParticleGreen() const override { return m_gameConfig.ColorParticleGreen; }
  render::Color ColorParticleYellow() const override { return m_gameConfig.ColorParticleYellow; }
  render::Color ColorParticleBlue() const override { return m_gameConfig.ColorParticleBlue; }
  render::Color ColorParticleLightBlue() const override {
    return m_gameConfig.ColorParticleLightBlue;
  }
  render::Color ColorParticlePurple() const override { return m_gameConfig.ColorParticlePurple; }
  render::Color ButtonDisableColor() const override { return m_gameConfig.ButtonDisableColor; }
  float SpecialModeDuration() const override { return m_gameConfig.SpecialModeDuration; }
  float PercentOfHitsToReachSpecialMode() const override {
    return m_gameConfig.PercentOfHitsToReachSpecialMode;
  }
  const std::string& NoteNormalPrefab() const override { return m_gameConfig.NoteNormalPrefab; }
  const std::string& NoteLargePrefab() const override { return m_gameConfig.NoteLargePrefab; }
  const std::string& NoteConnectedPrefab() const override {
    return m_gameConfig.NoteConnectedPrefab;
  }
  const std::string& FretPrefab() const override { return m_gameConfig.FretPrefab; }
  int SkinDefault() const override { return m_gameConfig.SkinDefault; }
  float SpeedDefault() const override { return m_gameConfig.SpeedDefault; }
  const TextRecord& DifficultyDefault() const override { return m_gameConfig.DifficultyDefault; }
  // From here on the answers come from the configurator's own settings, so SetGameConfig has no
  // effect on them.
  const TextRecord& NoteNormal() const override { return m_settings.noteNormal; }
  const TextRecord& NoteLarge() const override { return m_settings.noteLarge; }
  const TextRecord& NoteConnected() const override { return m_settings.noteConnected; }
  const TextRecord& NoteNode() const override { return m_settings.noteNode; }
  const TextRecord& NoteStar() const override { return m_settings.noteStar; }
  // GameConfig has a field with the same name, but it is not consulted here; changing it in the
  // record does not change this answer.
  float TimesToShowRatePopup() const override { return m_settings.timesToShowRatePopup; }
  bool InfiniteLife() const override { return m_settings.infiniteLife; }
  // Changes the flag in memory only; the next call to InfiniteLife sees it, but no configuration
  // file is written.
  void SetInfiniteLife(bool value) override { m_settings.infiniteLife = value; }
  const std::vector<TextRecord>& DifficultiesForClassicSongs() const override {
    return m_settings.difficultiesForClassicSongs;
  }

 protected:
  // The service outlives every screen scene.
  void Awake() override;

 private:
  // Keeps the full list of product entries even after one is chosen. Its gameConfigInit is read
  // only during construction.
  ConfiguratorSettings m_settings;
  // The record in force. It holds the GameConfig initial values until the constructor body has
  // found the product's entry and copied it in.
  GameConfig m_gameConfig;
};

}  // namespace sqg
