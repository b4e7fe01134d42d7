/*
 * Runs the loading of songs and charts against a small content folder, a cache and a data folder
 * made for each test. A request goes to AudioClipManager or TrackLevelVersionManager, the work is
 * carried on by worker threads and by the AsyncProcessor in the world, and the answer comes back
 * through a callback. Tests therefore step the world until the callback has been counted, then
 * check the result, the downloaded mark in the preferences and the files on disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/audio/AddressableAudioClipDownloader.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/DesktopMp3CopyBridge.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/ILocalChartGenerator.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg {
namespace fs = std::filesystem;
namespace {

// Records what a load reports. The callback holds a pointer to this object, so the Result must
// stay in place and outlive the load it is given to.
struct Result {
  // Counts deliveries, so a wait can tell a failed load from one that has not answered yet, as
  // both have success false.
  int calls = 0;
  bool success = false;
  AudioClipPtr clip;
  PlaylistTrackData* track = nullptr;
  std::string error;

  AudioClipCallback Callback() {
    return [this](bool ok, AudioClipPtr c, PlaylistTrackData* t, const std::string& e) {
      ++calls;
      success = ok;
      clip = std::move(c);
      track = t;
      error = e;
    };
  }
};

// Stands in for the analysis of local songs: it keeps the last difficulty and clip it was given
// and hands back an empty chart at once. A lastDifficulty of -1 means it has not been asked.
class CountingGenerator : public ILocalChartGenerator {
 public:
  std::shared_ptr<TrackLevelVersion> StartAnalysis(const TrackListInfo&, AudioClipPtr clip,
                                                   int difficulty) override {
    lastDifficulty = difficulty;
    lastClip = std::move(clip);
    return std::make_shared<TrackLevelVersion>();
  }
  void StopAudioAnalysis() override {}
  int GetTotalStarNotes() const override { return 0; }
  int lastDifficulty = -1;
  AudioClipPtr lastClip;
};

class AudioClipSourcesTest : public ::testing::Test {
 protected:
  // The packages must be in the catalogue before it is written, and the catalogue on disk before
  // the system loads it. The runner has to exist before the managers are constructed, since both
  // take a reference to it. Package good holds a playable clip and a medium chart; package noise
  // holds bytes that download well but are no audio.
  void SetUp() override {
    ContentCatalogue catalogue;
    test::AddPackage(catalogue, source.Path(), "songs/good.pack",
                     {{"Songs/good.ogg", ContentKind::AudioClip, test::WavBytes()},
                      {"Songs/good/MediumDifficulty.asset", ContentKind::Chart, test::kTinyChart}});
    test::AddPackage(catalogue, source.Path(), "songs/noise.pack",
                     {{"Songs/noise.ogg", ContentKind::AudioClip, "this is not audio"}});
    test::WriteCatalogue(catalogue, source.Path());
    system.LoadCatalogue();
    world.GetLog().StartCapture();
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("Main");
    runner = &world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
    fileLoader.Construct(bridge);
    clips.Construct(*runner, fileLoader, system, &preferences);
    charts.Construct(*runner, clips, downloader, &generator);
  }
  // Runs before the fixture's members are destroyed, so the world shuts down while the managers,
  // the system and the loader it may still be working with exist.
  void TearDown() override { world.Shutdown(); }

  // The loads run on worker threads; a busy machine or a sanitizer build may
  // take many seconds, so the bound is only a guard against hanging.
  template <class F>
  bool StepUntil(F done) {
    // Each pass steps one frame and then sleeps, which gives the workers time to run. With 60000
    // passes of at least 500 microseconds, the wait gives up after 30 seconds at the earliest.
    for (int i = 0; i < 60000 && !done(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asked once more after the loop, so a load that finishes in the very last step counts as
    // done.
    return done();
  }

  // A song from the player's own files: Song holds the real path, and isFromPhone sends the
  // request to the file loader instead of the content system.
  PlaylistTrackData Local(const std::string& path) {
    TrackListInfo info;
    info.internalCode = "local";
    info.trackData.Song = path;
    info.trackData.isFromPhone = true;
    return PlaylistTrackData(info, nullptr);
  }
  PlaylistTrackData BuiltIn(const std::string& code) {
    TrackListInfo info;
    info.internalCode = code;
    info.trackData.Code = code;
    info.trackData.Song = "Songs/" + code;
    info.trackData.toDownload = true;
    return PlaylistTrackData(info, nullptr);
  }

  // Members are built in the order they are declared, and several need an earlier one: the
  // preferences and the bridge take a path from data, the system takes the world and two folders,
  // and the downloader takes the system. Keep that order when adding members.
  test::TempDir source;
  test::TempDir cache;
  test::TempDir data;
  Preferences preferences{data.Path()};
  DesktopMp3CopyBridge bridge{data.Path()};
  FileSystemAudioClipLoader fileLoader;
  AudioClipManager clips;
  CountingGenerator generator;
  TrackLevelVersionManager charts;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  AddressableSystem system{&world, source.Path().string(), cache.Path()};
  AddressableDownloader downloader{system};
  AsyncProcessor* runner = nullptr;
};

TEST_F(AudioClipSourcesTest, LocalSongIsCopiedAndLoaded) {
  const auto file = data.Path() / "music" / "song one.wav";
  test::WriteText(file, test::WavBytes());
  PlaylistTrackData track = Local(file.string());
  Result result;
  clips.LoadAudioClip(track, 0, {}, result.Callback());
  ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
  EXPECT_TRUE(result.success) << result.error;
  EXPECT_EQ(result.track, &track);
  EXPECT_NEAR(result.clip->Length(), 0.1, 1e-6);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "songs" / "song one.wav"));
}

TEST_F(AudioClipSourcesTest, LocalFailuresReportNoTrack) {
  // The first case names a file that is never written, the second a WAV file without sound. The
  // wording of the error is pinned for the empty clip alone; for the missing file any text will
  // do.
  test::WriteText(data.Path() / "music" / "empty.wav", test::WavBytes(0));
  const struct {
    std::string path;
    bool exactError;
  } cases[] = {{(data.Path() / "music" / "deleted.mp3").string(), false},
               {(data.Path() / "music" / "empty.wav").string(), true}};
  for (const auto& c : cases) {
    PlaylistTrackData track = Local(c.path);
    Result result;
    clips.LoadAudioClip(track, 0, {}, result.Callback());
    ASSERT_TRUE(StepUntil([&] { return result.calls > 0; })) << c.path;
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.track, nullptr);
    EXPECT_EQ(result.clip, nullptr);
    if (c.exactError)
      EXPECT_EQ(result.error, "Clip is null");
    else
      EXPECT_FALSE(result.error.empty());
  }
}

// Both requests are made before the world is stepped. The first file is made large so that its
// load has work left when the second request replaces it.
TEST_F(AudioClipSourcesTest, NewerLocalRequestReplacesTheRunningOne) {
  test::WriteText(data.Path() / "a.wav", test::WavBytes(200000));
  test::WriteText(data.Path() / "b.wav", test::WavBytes());
  PlaylistTrackData first = Local((data.Path() / "a.wav").string());
  PlaylistTrackData second = Local((data.Path() / "b.wav").string());
  Result a, b;
  clips.LoadAudioClip(first, 0, {}, a.Callback());
  clips.LoadAudioClip(second, 0, {}, b.Callback());
  ASSERT_TRUE(StepUntil([&] { return b.calls > 0; }));
  // Thirty more frames give a late answer to the first request the chance to show up; without them
  // the check for zero calls could pass too early.
  world.Step(30);
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.track, &second);
}

TEST_F(AudioClipSourcesTest, BuiltInMusicDownloadsWithProgressAndIsMarked) {
  PlaylistTrackData track = BuiltIn("good");
  EXPECT_FALSE(track.Track().OggDownloaded(preferences));
  Result result;
  // Starts below any real progress, so a value of zero or more proves that progress was reported
  // at least once.
  float lastProgress = -1.0f;
  clips.LoadAudioClip(
      track, 0, [&](float p) { lastProgress = p; }, result.Callback());
  ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
  EXPECT_TRUE(result.success) << result.error;
  EXPECT_EQ(result.track, &track);
  EXPECT_GE(lastProgress, 0.0f);
  EXPECT_TRUE(track.Track().OggDownloaded(preferences));
}

// The mark records the download, not the decoding. The noise package arrives whole and is marked
// although its bytes cannot be played, and its failure still names the track, unlike a failed
// local song. A key that is not in the catalogue downloads nothing and leaves no mark.
TEST_F(AudioClipSourcesTest, BuiltInMusicThatFailsToLoadStaysMarkedDownloaded) {
  PlaylistTrackData noise = BuiltIn("noise");
  Result result;
  clips.LoadAudioClip(noise, 0, {}, result.Callback());
  ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.track, &noise);
  EXPECT_TRUE(noise.Track().OggDownloaded(preferences));

  PlaylistTrackData missing = BuiltIn("missing");
  Result none;
  clips.LoadAudioClip(missing, 0, {}, none.Callback());
  ASSERT_TRUE(StepUntil([&] { return none.calls > 0; }));
  EXPECT_EQ(none.error, "Invalid key: Songs/missing.ogg");
  EXPECT_FALSE(missing.Track().OggDownloaded(preferences));
}

// A reset preference store loses the downloaded marks; a package already
// complete in the cache gives the mark back, anything else does not.
TEST_F(AudioClipSourcesTest, PackageAlreadyInTheCacheRestoresTheDownloadedMark) {
  const std::string pack = test::ReadText(source.Path() / "songs/good.pack");
  const struct {
    const char* name;
    std::optional<std::string> cached;
    bool downloaded;
  } cases[] = {
      {"complete", pack, true},
      {"partial", pack.substr(0, pack.size() / 2), false},
      {"over-size", pack + "trailing bytes", false},
      {"absent", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the package of the case before, or the absent case would find the over-size file
    // still in the cache.
    fs::remove_all(cache.Path() / "songs");
    if (c.cached) test::WriteText(cache.Path() / "songs/good.pack", *c.cached);
    // Every case has its own preferences folder, so a mark restored by the complete case cannot
    // leak into the next ones.
    Preferences fresh{data.Path() / c.name};
    PlaylistTrackData track = BuiltIn("good");
    EXPECT_EQ(AddressableAudioClipDownloader::IsDownloaded(&system, fresh, track.Track()),
              c.downloaded);
    EXPECT_EQ(track.Track().OggDownloaded(fresh), c.downloaded);
    // Opens the same folder again with a second object, which shows that the mark was written to
    // disk and is not just held in memory.
    EXPECT_EQ(Preferences(data.Path() / c.name).HasKey("good_downloaded"), c.downloaded);
  }
  // Only the size is looked at: a package of the right size but damaged
  // bytes shows as present, and playing it fetches it again.
  std::string damaged = pack;
  // Flips some bits of the last byte and leaves the length alone, so the size check passes while
  // the content differs.
  damaged.back() ^= 0x5A;
  test::WriteText(cache.Path() / "songs/good.pack", damaged);
  PlaylistTrackData track = BuiltIn("good");
  ASSERT_TRUE(AddressableAudioClipDownloader::IsDownloaded(&system, preferences, track.Track()));
  Result result;
  clips.LoadAudioClip(track, 0, {}, result.Callback());
  ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
  EXPECT_TRUE(result.success) << result.error;
  // The cached file equals the source package again, so the clip came from a fresh copy and not
  // from the damaged one.
  EXPECT_EQ(test::ReadText(cache.Path() / "songs/good.pack"), pack);

  // Without a content system only the mark counts.
  Preferences none{data.Path() / "none"};
  EXPECT_FALSE(
      AddressableAudioClipDownloader::IsDownloaded(nullptr, none, BuiltIn("good").Track()));
}

// For a built-in song the difficulty picks a chart in the content: 1 finds the medium chart, while
// 2 and the out-of-range 7 deliver null. Each request still gets its one answer, so a caller is
// never left waiting. A local song has no stored chart, so its clip is loaded and passed to the
// generator with the difficulty asked for.
TEST_F(AudioClipSourcesTest, ChartsComeFromContentOrFromTheGenerator) {
  PlaylistTrackData good = BuiltIn("good");
  std::vector<std::shared_ptr<TrackLevelVersion>> delivered;
  int calls = 0;
  auto collect = [&](std::shared_ptr<TrackLevelVersion> chart) {
    ++calls;
    delivered.push_back(std::move(chart));
  };
  charts.GetTrackLevelVersionAsync(good, 1, {}, collect);
  charts.GetTrackLevelVersionAsync(good, 2, {}, collect);  // no hard chart in this content
  charts.GetTrackLevelVersionAsync(good, 7, {}, collect);
  ASSERT_TRUE(StepUntil([&] { return calls == 3; }));
  int found = 0;
  // Adds one for each chart that is not null. The count is used instead of positions because the
  // three answers may arrive in any order.
  for (const auto& chart : delivered) found += chart != nullptr;
  EXPECT_EQ(found, 1);

  test::WriteText(data.Path() / "mine.wav", test::WavBytes());
  PlaylistTrackData local = Local((data.Path() / "mine.wav").string());
  std::shared_ptr<TrackLevelVersion> generated;
  charts.GetTrackLevelVersionAsync(local, 2, {},
                                   [&](std::shared_ptr<TrackLevelVersion> c) { generated = c; });
  ASSERT_TRUE(StepUntil([&] { return generated != nullptr; }));
  EXPECT_EQ(generator.lastDifficulty, 2);
  EXPECT_NE(generator.lastClip, nullptr);
}

}  // namespace
}  // namespace sqg
