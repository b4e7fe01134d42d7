// What a first search over the player's music costs, and how long the window
// waits for it: the folder walk of 2,000 files, the main-thread step that
// applies 2,000 read songs, and the longest frame of a whole search (tags read
// off the main thread at about 0.3 ms a file, like small MP3s on a local disk).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/local/MP3FileSearch.hpp"
#include "songs/native/EditorNativeBridge.hpp"
#include "songs/native/Mp3FolderWalker.hpp"
#include "tests/songs/local/LocalSongFakes.hpp"

namespace sqg {
namespace {

constexpr int kFiles = 2000;
// Gives 100 artist folders. File 45, for example, becomes artist2/album/track 45.mp3.
constexpr int kFilesPerFolder = 20;

std::vector<std::string> MakeTree(const test::ScratchDir& dir) {
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    const auto file = dir.Write("artist" + std::to_string(i / kFilesPerFolder) + "/album/track " +
                                std::to_string(i) + ".mp3");
    paths.push_back(file.string());
  }
  return paths;
}

// Reads "tags" after a short pause, as a real reader would take.
class SlowTagReader final : public ITagReader {
 public:
  std::string Title(const std::string&) const override { return "Title"; }
  std::string FirstGenre(const std::string&) const override { return "Rock"; }
  // Only this call pauses, so a file costs its 0.3 ms once if its duration is read once. Reading
  // 2,000 files one after another then takes at least 0.6 s.
  float Duration(const std::string&) const override {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    return 180.0f;
  }
};

// Answers the file query from a fixed list, so the search runs without walking a real folder and
// that cost stays out of the measured frames.
class FixedAnswerBridge final : public EditorNativeBridge {
 public:
  FixedAnswerBridge(World& world, std::vector<std::string> answer)
      : EditorNativeBridge(world, {}), m_answer(std::move(answer)) {}
  std::vector<std::string> GetMp3Files() override { return m_answer; }

 private:
  std::vector<std::string> m_answer;
};

void BM_WalkMusicFolder(benchmark::State& state) {
  test::ScratchDir dir;
  // The tree is written once before the loop, so only walking it is timed.
  MakeTree(dir);
  for (auto _ : state) {
    auto found = Mp3FolderWalker().Walk({dir.Path()});
    benchmark::DoNotOptimize(found);
  }
  state.counters["files"] = kFiles;
}
BENCHMARK(BM_WalkMusicFolder)->Unit(benchmark::kMillisecond);

void BM_ApplySearchResults(benchmark::State& state) {
  std::vector<std::string> paths;
  std::map<std::string, LocalSongSaveData> read;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "/music/track " + std::to_string(i) + ".mp3";
    paths.push_back(path);
    read.emplace(path, LocalSongSaveData(path, "Track", "Rock", 180.0f));
  }
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  world.GetLog().SetQuiet(true);
  for (auto _ : state) {
    // Each pass gets a new database and save outside the timing; otherwise later passes would add
    // songs that are already there. The tags come from `read`, so the database is given no tag
    // reader.
    state.PauseTiming();
    test::LocalSaveData save;
    LocalSongDataBase db;
    db.Construct(save, nullptr, world);
    state.ResumeTiming();
    db.AddMp3sFound(paths, read);
    benchmark::DoNotOptimize(db.Tracks().data());
  }
}
BENCHMARK(BM_ApplySearchResults)->Unit(benchmark::kMillisecond);

void BM_LongestFrameOfAFirstSearch(benchmark::State& state) {
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back("/music/track " + std::to_string(i) + ".mp3");
  // Kept outside the loop, so the reported figure is the worst frame over all passes and not an
  // average.
  double longestFrameMs = 0.0;
  int frames = 0;
  for (auto _ : state) {
    World world{std::make_unique<HeadlessPlatform>(60.0)};
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("Main");
    auto& runner = world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
    test::LocalSaveData save;
    SlowTagReader tags;
    LocalSongDataBase db;
    db.Construct(save, &tags, world);
    PlaylistManager playlist;
    playlist.Construct({&db}, save);
    playlist.InitList();
    FixedAnswerBridge bridge(world, paths);
    MP3FileSearch search;
    bool done = false;
    // Subscribed before Execute, so that a search that completes early cannot be missed and leave
    // the loop below waiting.
    const Subscription completeWatch =
        search.OnComplete().Subscribe([&](const MP3HandlerOutcome&) { done = true; });
    search.Execute(runner, db, bridge, playlist);
    while (!done) {
      const auto start = std::chrono::steady_clock::now();
      // Only the step is timed. The sleep after it gives the background reading time to go on and
      // does not count towards the frame.
      world.Step(1);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      longestFrameMs = std::max(longestFrameMs, ms);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Shut down while the database, bridge and search still exist; they were declared after the
    // world and are destroyed before it.
    world.Shutdown();
  }
  state.counters["longest_frame_ms"] = longestFrameMs;
  // The count is divided by the number of passes: 900 frames over 2 searches are shown as 450.
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
// The count is fixed at two because one pass is a whole search, with its tag reading and the
// sleeps between frames.
BENCHMARK(BM_LongestFrameOfAFirstSearch)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace sqg

BENCHMARK_MAIN();
