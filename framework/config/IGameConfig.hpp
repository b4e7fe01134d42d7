#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.hpp"
#include "framework/charts/TextRecord.hpp"
#include "framework/config/AnimationCurve.hpp"

namespace sqg {

// Every tuning value of the game. All read-only except InfiniteLife, which the
// auto-play tool switches on; the play scene reads it once at its start.
// Object templates (the *Prefab values) are template names.
class IGameConfig {
 public:
  virtual ~IGameConfig() = default;

  virtual float SongPitch() const = 0;
  virtual float MusicGameVolume() const = 0;
  virtual float SecondsInTheFutureToSpawnNotes() const = 0;
  virtual float SecondsToDestroynote() const = 0;
  virtual float SecondsToStartPlay() const = 0;
  virtual float LineLargeWidth() const = 0;
  virtual int NoteMissManiaLoss() const = 0;
  virtual int NoteHitManiaIncrement() const = 0;
  // One score per timing grade; the length is the number of grades.
  virtual const std::vector<int>& ScoresNormalNote() const = 0;
  virtual int ScoreLargeNote() const = 0;
  virtual int ScoreConnectedNote() const = 0;
  virtual int ScorePerSecond() const = 0;
  // Grade thresholds in seconds, ascending.
  virtual const std::vector<float>& ComboHitDistanceValue() const = 0;
  virtual int SpecialModeScoreToMultiplyPerHit() const = 0;
  virtual int ScoreToEarnOneCoin() const = 0;
  // Speed slider (0..1) to note speed in world units per second.
  virtual const AnimationCurve& CurveSpeed() const = 0;
  virtual float TimeToScaleNoteUpInButtonEffect() const = 0;
  virtual float TimeToScaleNoteDownInButtonEffect() const = 0;
  virtual const std::vector<int>& HitRateToEarnStars() const = 0;
  virtual int CoinsToBuyContinue() const = 0;
  virtual int CoinsEarneadPerVideoWatched() const = 0;
  virtual std::int64_t VibrateMsOnNoteHit() const = 0;
  virtual int VibrateAmplitudeOnNoteHit() const = 0;
  virtual render::Color ColorParticleRed() const = 0;
  virtual render::Color ColorParticleGreen() const = 0;
  virtual render::Color ColorParticleYellow() const = 0;
  virtual render::Color ColorParticleBlue() const = 0;
  virtual render::Color ColorParticleLightBlue() const = 0;
  virtual render::Color ColorParticlePurple() const = 0;
  virtual render::Color ButtonDisableColor() const = 0;
  virtual float SpecialModeDuration() const = 0;
  virtual float PercentOfHitsToReachSpecialMode() const = 0;
  virtual const std::string& NoteNormalPrefab() const = 0;
  virtual const std::string& NoteLargePrefab() const = 0;
  virtual const std::string& NoteConnectedPrefab() const = 0;
  virtual const std::string& FretPrefab() const = 0;
  virtual int SkinDefault() const = 0;
  virtual float SpeedDefault() const = 0;
  virtual const TextRecord& DifficultyDefault() const = 0;
  virtual const TextRecord& NoteNormal() const = 0;
  virtual const TextRecord& NoteLarge() const = 0;
  virtual const TextRecord& NoteConnected() const = 0;
  virtual const TextRecord& NoteNode() const = 0;
  virtual const TextRecord& NoteStar() const = 0;
  virtual float TimesToShowRatePopup() const = 0;
  virtual bool InfiniteLife() const = 0;
  virtual void SetInfiniteLife(bool value) = 0;
  virtual const std::vector<TextRecord>& DifficultiesForClassicSongs() const = 0;
};

}  // namespace sqg
