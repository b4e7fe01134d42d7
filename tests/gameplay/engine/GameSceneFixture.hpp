#pragma once

// The play scene loaded in a headless world with a small chart and the
// configuration the scenario files use, driven frame by frame at 60 fps.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/scene/PlayWorld.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg::testing {

// The game settings every play test starts from: speed 10 at slider 0.5, a
// pulse of 0.1 + 0.1 s, easy-to-read grade thresholds.
inline nlohmann::json BaseGameConfig() {
  return {{"TimeToScaleNoteUpInButtonEffect", 0.1},
          {"TimeToScaleNoteDownInButtonEffect", 0.1},
          {"ComboHitDistanceValue", {0.05, 0.15, 0.3}},
          {"ScoresNormalNote", {100, 25, 8}},
          {"NoteHitManiaIncrement", 2},
          {"NoteMissManiaLoss", 6},
          {"ScoreLargeNote", 200},
          {"ScoreConnectedNote", 500},
          {"SpecialModeScoreToMultiplyPerHit", 2},
          {"SpecialModeDuration", 10.0},
          {"PercentOfHitsToReachSpecialMode", 0.6},
          {"HitRateToEarnStars", {70, 90}},
          {"SecondsInTheFutureToSpawnNotes", 5.0},
          {"SecondsToDestroynote", 2.0}};
}

inline Configurator MakeConfig(const nlohmann::json& overrides = nlohmann::json::object()) {
  nlohmann::json game = BaseGameConfig();
  game.update(overrides);
  auto settings = ConfigLoader::LoadShipped();
  const nlohmann::json doc{{"m_GameConfigInit", {{{"gameName", "SQ_1"}, {"gameConfig", game}}}}};
  ConfigLoader::ApplyOverride(settings, doc.dump(), "test");
  return Configurator(settings);
}

// Notes with defaults for the keys left out (a normal, unlinked note).
inline std::shared_ptr<TrackLevelVersion> MakeChart(const IGameConfig& config,
                                                    const nlohmann::json& notes) {
  nlohmann::json chart{{"versionName", "HardDifficulty"}, {"notes", nlohmann::json::array()}};
  for (const auto& n : notes) {
    nlohmann::json full{{"type", "NoteNormal"},
                        {"duration", 0},
                        {"attribute", "None"},
                        {"noteIdTo", 0},
                        {"noteParentId", 0}};
    full.update(n);
    chart["notes"].push_back(full);
  }
  const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                            config.NoteNode(), config.NoteStar()});
  return std::make_shared<TrackLevelVersion>(loader.Parse(chart.dump()));
}

inline nlohmann::json Notes(std::initializer_list<nlohmann::json> notes) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : notes) list.push_back(n);
  return list;
}

class GameSceneFixture {
 public:
  explicit GameSceneFixture(const nlohmann::json& notes, double lengthSeconds = 20.0,
                            const nlohmann::json& configOverrides = nlohmann::json::object())
      : config(MakeConfig(configOverrides)) {
    session.trackLevelVersion = MakeChart(config, notes);
    const auto frames = static_cast<std::size_t>(lengthSeconds * 1000.0);
    session.clipSongSelected =
        std::make_shared<AudioClip>("silence", 1000, 1, std::vector<std::int16_t>(frames, 0));
  }

  // Loads the scene; its first frame (the play's start) is the next Frame().
  void Open(PlaySettings settings = {}, std::function<void(di::DiContainer&)> bindings = {}) {
    PlayWorld::Options options;
    options.settings = settings;
    options.bindings = std::move(bindings);
    world = std::make_unique<PlayWorld>(config, session, options);
    scene = &world->Play();
  }
  // Loads the scene and runs the start-up and count-in until play runs.
  void Start(PlaySettings settings = {}) {
    if (!world) Open(settings);
    while (Engine().ActualState() != GameEngine::GameState::PLAYING) Frame();
  }
  void Frame() { world->Frame(); }
  void RunUntil(float trackTime) {
    while (Music().time() < trackTime && Engine().ActualState() == GameEngine::GameState::PLAYING)
      Frame();
  }
  GameEngine& Engine() { return scene->Engine(); }
  MusicPlayer& Music() { return scene->GetMusicPlayer(); }

  Configurator config;
  SessionData session;
  std::unique_ptr<PlayWorld> world;
  GameScene* scene = nullptr;
};

}  // namespace sqg::testing
