#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.hpp"
#include "framework/charts/TextRecord.hpp"
#include "framework/config/AnimationCurve.hpp"

namespace sqg {

// The authored tuning record of one product. The initial values are those of
// a freshly created record; the shipped record in content/config overrides
// them. Object templates are names resolved by whoever spawns them.
struct GameConfig {
  std::string MenuMusic;
  float TimesToShowRatePopup = 0.0f;  // not exposed: the configurator's own setting answers
  float SongPitch = 0.0f;
  float MusicGameVolume = 0.8f;
  float SecondsInTheFutureToSpawnNotes = 5.0f;
  float SecondsToDestroynote = 2.0f;
  float SecondsToStartPlay = 3.0f;
  float LineLargeWidth = 3.0f;
  int NoteMissManiaLoss = 0;
  int NoteHitManiaIncrement = 0;
  // One score per timing grade; its length is the number of grades.
  std::vector<int> ScoresNormalNote{100, 25, 8};
  int ScoreLargeNote = 200;
  int ScoreConnectedNote = 500;
  int ScorePerSecond = 100;
  // Grade thresholds in seconds, ascending.
  std::vector<float> ComboHitDistanceValue{0.45f, 0.55f, 0.6f};
  int SpecialModeScoreToMultiplyPerHit = 2;
  int ScoreToEarnOneCoin = 10000;
  // Speed slider (0..1) to note speed in world units per second.
  AnimationCurve CurveSpeed;
  float TimeToScaleNoteUpInButtonEffect = 0.0f;
  float TimeToScaleNoteDownInButtonEffect = 0.0f;
  std::vector<int> HitRateToEarnStars{70, 90};
  int CoinsToBuyContinue = 10;
  int CoinsEarneadPerVideoWatched = 10;
  std::int64_t VibrateMsOnNoteHit = 100;
  int VibrateAmplitudeOnNoteHit = 10;
  render::Color ColorParticleRed = render::Color::Clear();
  render::Color ColorParticleGreen = render::Color::Clear();
  render::Color ColorParticleYellow = render::Color::Clear();
  render::Color ColorParticleBlue = render::Color::Clear();
  render::Color ColorParticleLightBlue = render::Color::Clear();
  render::Color ColorParticlePurple = render::Color::Clear();
  render::Color ButtonDisableColor = render::Color::Clear();
  float SpecialModeDuration = 10.0f;
  float PercentOfHitsToReachSpecialMode = 1.0f;
  std::string NoteNormalPrefab;
  std::string NoteLargePrefab;
  std::string NoteConnectedPrefab;
  std::string FretPrefab;
  int SkinDefault = 0;
  float SpeedDefault = 0.5f;
  TextRecord DifficultyDefault;
};

}  // namespace sqg
