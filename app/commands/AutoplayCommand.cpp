#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameLauncher.hpp"
#include "app/commands/Commands.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/Consts.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlayScene.hpp"
#include "screens/autoplay/AutoPlaySongStarter.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg::cli {

namespace {

namespace fs = std::filesystem;

struct AutoplayArgs {
  bool headless = false;
  std::string dataDir;
  double fps = 60.0;
  std::string difficulties = "0,1,2";
  std::vector<std::string> extras;
  std::string lang;
  std::string contentSource;
};

// Wall-clock seconds the start-up may take before the run gives up (its
// services answer in real time, however fast headless frames go), and game
// seconds a play may run beyond its song's length before it counts as failed.
constexpr double kStartupLimitSeconds = 120.0;
constexpr double kPlayMarginSeconds = 120.0;
// Frames left to the results screen after the last win, so it saves.
constexpr int kClosingFrames = 30;

std::vector<int> ParseDifficulties(const std::string& text) {
  std::vector<int> out;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item != "0" && item != "1" && item != "2")
      throw std::invalid_argument("not a difficulty: '" + item + "'");
    const int difficulty = item[0] - '0';
    if (std::find(out.begin(), out.end(), difficulty) == out.end()) out.push_back(difficulty);
  }
  if (out.empty()) throw std::invalid_argument("no difficulty given");
  std::sort(out.begin(), out.end());
  return out;
}

// Chain notes (heads and followers) of a chart: the player never presses them.
int ChainNotes(const TrackLevelVersion* chart) {
  if (chart == nullptr) return 0;
  int count = 0;
  for (const auto& note : chart->Notes) {
    if (note == nullptr) continue;
    for (const NoteData* n = note.get(); n != nullptr; n = n->NoteChild.get()) {
      if (!n->isNormalNote() && !n->isLargeNote() && !n->isStarNote()) ++count;
    }
  }
  return count;
}

// Follows the tool through the run: one line per play, the summary at the end.
class AutoplayReport {
 public:
  explicit AutoplayReport(std::vector<int> difficulties)
      : m_difficulties(std::move(difficulties)) {}

  std::int64_t Drive(World& world);
  int Passed() const { return m_passed; }
  int Failed() const { return m_failed; }

 private:
  void Hook(World& world, AutoPlayLoaderController& loader);
  void PrintWin(World& world);
  void PrintFailure(const std::string& reason);
  PlaylistTrackData* Current() const;
  double SongLength(World& world) const;

  std::vector<int> m_difficulties;
  AutoPlayLoaderController* m_loader = nullptr;
  int m_passed = 0;
  int m_failed = 0;
  bool m_failurePending = false;
  std::string m_failureReason;
  double m_playStartedAt = 0.0;
  bool m_playing = false;
  std::vector<Subscription> m_subscriptions;
};

PlaylistTrackData* AutoplayReport::Current() const {
  return m_loader != nullptr ? m_loader->CurrentTrack() : nullptr;
}

double AutoplayReport::SongLength(World& world) const {
  auto* session = world.FindObjectOfType<Session>();
  if (session != nullptr && session->Data().clipSongSelected)
    return session->Data().clipSongSelected->Length();
  const PlaylistTrackData* track = Current();
  return track != nullptr ? track->Track().Duration : 0.0;
}

void AutoplayReport::Hook(World& world, AutoPlayLoaderController& loader) {
  m_loader = &loader;
  loader.SetDifficulties(m_difficulties);
  m_subscriptions.push_back(loader.OnSongWon().Subscribe([this, &world] { PrintWin(world); }));
  if (auto* starter = loader.GetComponent<AutoPlaySongStarter>()) {
    m_subscriptions.push_back(starter->OnFailed().Subscribe([this](const std::string& reason) {
      // Acted on between frames, never inside the routine that reports it.
      m_failurePending = true;
      m_failureReason = reason;
    }));
  }
}

void AutoplayReport::PrintWin(World& world) {
  m_playing = false;
  ++m_passed;
  auto* session = world.FindObjectOfType<Session>();
  const PlaylistTrackData* track = Current();
  nlohmann::json line;
  line["song"] = track != nullptr ? track->Code() : "";
  line["difficulty"] = m_loader->DifficultyIndex();
  if (session != nullptr) {
    const SessionData& data = session->Data();
    line["score"] = data.songWinScore;
    line["stars"] = data.songWinStars;
    line["hitrate"] = data.Hitrate;
    line["maxCombo"] = data.MaxCombo;
    line["coins"] = data.songWinCoins;
    line["chainNotesSkipped"] = ChainNotes(data.trackLevelVersion.get());
  }
  line["won"] = true;
  std::cout << line.dump() << std::endl;
}

void AutoplayReport::PrintFailure(const std::string& reason) {
  m_playing = false;
  ++m_failed;
  const PlaylistTrackData* track = Current();
  nlohmann::json line;
  line["song"] = track != nullptr ? track->Code() : "";
  line["difficulty"] = m_loader->DifficultyIndex();
  line["won"] = false;
  line["error"] = reason;
  std::cout << line.dump() << std::endl;
}

std::int64_t AutoplayReport::Drive(World& world) {
  std::int64_t frames = 0;
  const auto startedAt = std::chrono::steady_clock::now();
  auto step = [&] {
    world.Step(1);
    ++frames;
  };
  while (!world.QuitRequested()) {
    step();
    if (m_loader == nullptr) {
      if (AutoPlayLoaderController::Instance != nullptr)
        Hook(world, *AutoPlayLoaderController::Instance);
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count() >
          kStartupLimitSeconds) {
        std::cerr << "autoplay: the game did not reach the menu\n";
        throw CLI::RuntimeError(1);
      }
      continue;
    }
    if (m_loader->IsFinished()) {
      for (int i = 0; i < kClosingFrames && !world.QuitRequested(); ++i) step();
      break;
    }
    const Scene* active = world.Scenes().GetActiveScene();
    const std::string activeName = active != nullptr ? active->Name() : std::string();
    // A play is timed from its scene on: loading music and charts happens on
    // worker threads in real time, while headless frames fly by.
    if (!m_playing && activeName == Consts::Scenes::GameScene) {
      m_playing = true;
      m_playStartedAt = world.GetTime().UnscaledTime();
    }
    // Back at the song list, whatever happened to the last play is settled.
    if (activeName == Consts::Scenes::ClassicMusicSelection) m_playing = false;
    const bool lost = m_playing && activeName == Consts::Scenes::GameOver;
    const bool tooLong = m_playing && world.GetTime().UnscaledTime() - m_playStartedAt >
                                          SongLength(world) + kPlayMarginSeconds;
    if (m_failurePending || lost || tooLong) {
      PrintFailure(m_failurePending ? m_failureReason : lost ? "song lost" : "song did not end");
      m_failurePending = false;
      m_loader->SkipSong();
    }
  }
  return frames;
}

void RunAutoplay(const AutoplayArgs& args) {
  std::vector<int> difficulties;
  try {
    difficulties = ParseDifficulties(args.difficulties);
  } catch (const std::invalid_argument& e) {
    std::cerr << "autoplay: " << e.what() << "\n";
    throw CLI::RuntimeError(2);
  }
  // Without --data-dir the run keeps to a fresh folder of its own, so the
  // player's own save (coins, results, ads setting) is never touched.
  std::optional<fs::path> ownFolder;
  app::GameOptions options;
  options.headless = args.headless;
  options.fps = args.fps;
  options.extras = args.extras;
  // Nobody is at the screen, in a window either: the consent question is
  // declined and each ad closes itself once it has run its time (a rewarded
  // one granting its reward), unless the command line says otherwise.
  const auto given = [&options](std::string_view key) {
    return std::any_of(options.extras.begin(), options.extras.end(),
                       [key](const std::string& extra) { return extra.starts_with(key); });
  };
  if (!given("house_ads_close=")) options.extras.push_back("house_ads_close=always");
  if (!given("consent=")) options.extras.push_back("consent=decline");
  options.lang = args.lang;
  options.contentSource = args.contentSource;
  if (args.dataDir.empty()) {
    ownFolder = fs::temp_directory_path() / ("sqguitar-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(*ownFolder);
    options.dataDir = ownFolder->string();
  } else {
    options.dataDir = args.dataDir;
  }
  AutoplayReport report(difficulties);
  Subscription setUp;
  options.beforeStart = [&setUp](World& world, di::ProjectContext&) {
    setUp = AutoPlayScene::Register(world);
  };
  options.drive = [&report](World& world) { return report.Drive(world); };
  const int code = app::RunGame(options);
  if (ownFolder) {
    std::error_code ignored;
    fs::remove_all(*ownFolder, ignored);
  }
  std::cout << report.Passed() << " passed, " << report.Failed() << " failed" << std::endl;
  if (code != 0) throw CLI::RuntimeError(code);
  if (report.Failed() > 0) throw CLI::RuntimeError(1);
}

}  // namespace

void AddAutoplayCommand(CLI::App& root) {
  auto args = std::make_shared<AutoplayArgs>();
  auto* cmd = root.add_subcommand("autoplay",
                                  "Play every song of the catalogue at every difficulty through "
                                  "the real game, printing one JSON line per play");
  cmd->add_flag("--headless", args->headless,
                "Run without a window, as fast as the machine allows");
  cmd->add_option("--data-dir", args->dataDir,
                  "Folder for the save file and downloads (default: a fresh temporary one)");
  cmd->add_option("--fps", args->fps, "Frames per second of the game clock, 1 to 1000 (default 60)")
      ->check(CLI::Range(1.0, 1000.0));
  cmd->add_option("--difficulties", args->difficulties,
                  "Difficulties to play, e.g. 0,1,2 (default all three)");
  cmd->add_option("--extra", args->extras, "Launch extra KEY=VALUE (repeatable), e.g. testing=true")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--lang", args->lang, "Language code");
  cmd->add_option("--content-source", args->contentSource,
                  "Content folder or address (file://, http(s)://) instead of this build's packs");
  cmd->callback([args] { RunAutoplay(*args); });
}

}  // namespace sqg::cli
