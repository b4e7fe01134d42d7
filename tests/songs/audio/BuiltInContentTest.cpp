// The packed built-in songs, served over HTTP from 127.0.0.1 as a player's
// game would get them. Skipped in builds that do not make the content.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/framework/content/ContentFixture.hpp"
#include "tests/songs/catalogue/FakeSaveData.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

// Follows one song the whole way: catalogue and track list from the server, a playlist entry, the
// clip with its progress, then the three charts. The data folder is new, so nothing is marked as
// downloaded or cached when it begins.
TEST(BuiltInContentTest, SongToDownloadComesFromTheServerWithItsCharts) {
  const fs::path packs = fs::path(build::kBinaryDir) / "content" / "packs";
  if (!fs::exists(packs / "catalogue.json")) GTEST_SKIP() << "content not built";
  test::ContentHttpServer server(packs);
  test::TempDir data;
  Preferences preferences(data.Path());
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().SetQuiet(true);
  world.Scenes().CreateScene("Main");
  auto& runner = world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
  AddressableSystem system(&world, server.BaseUrl(), data.Path() / "content_cache");
  system.LoadCatalogue();
  AddressableDownloader downloader(system);
  FileSystemAudioClipLoader fileLoader;
  AudioClipManager clips;
  clips.Construct(runner, fileLoader, system, &preferences);
  TrackLevelVersionManager charts;
  // No generator is passed, because the one track loaded here is built in and its charts come from
  // the content.
  charts.Construct(runner, clips, downloader, nullptr);

  SongDataBase songs = SongDataBase::Parse(system.FetchText("tracks.json"));
  test::FakeSaveData save;
  PlaylistManager playlist;
  playlist.Construct({&songs}, save);
  playlist.Initialize();
  PlaylistTrackData* track = nullptr;
  for (PlaylistTrackData* t : playlist.GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn)) {
    // Any track that needs downloading will do; when there are several, the last one is kept.
    if (t->Track().toDownload) track = t;
  }
  ASSERT_NE(track, nullptr);
  EXPECT_FALSE(track->Track().DataDownloaded(preferences));

  AudioClipPtr clip;
  std::vector<float> progress;
  std::vector<std::shared_ptr<TrackLevelVersion>> loaded;
  clips.LoadAudioClip(
      *track, 0, [&](float p) { progress.push_back(p); },
      [&](bool, AudioClipPtr c, PlaylistTrackData*, const std::string&) { clip = c; });
  // Waits for the clip itself, as the callback ignores the success flag. A failed load leaves clip
  // null, so the loop runs through its 3000 passes, at least 6 seconds, and the check below then
  // fails.
  for (int i = 0; i < 3000 && !clip; ++i) {
    world.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), track->Track().Duration, 0.5);
  EXPECT_TRUE(track->Track().DataDownloaded(preferences));
  ASSERT_FALSE(progress.empty());
  // Progress may repeat a value but must not step back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // The three loads finish in any order: each is kept at its difficulty.
  loaded.resize(3);
  int arrived = 0;
  for (int d = 0; d < 3; ++d) {
    charts.GetTrackLevelVersionAsync(*track, d, {},
                                     [&loaded, &arrived, d](std::shared_ptr<TrackLevelVersion> c) {
                                       loaded[static_cast<std::size_t>(d)] = std::move(c);
                                       ++arrived;
                                     });
  }
  for (int i = 0; i < 3000 && arrived < 3; ++i) {
    // The answers are delivered while the world is stepped, so sleeping alone would never raise
    // the count.
    world.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must hold before the charts are looked at: a slot still null here would mean a chart that was
  // delivered as missing, not one that is late.
  ASSERT_EQ(arrived, 3);
  for (const auto& chart : loaded) {
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->Notes.empty());
  }
  EXPECT_LT(loaded[0]->Notes.size(), loaded[2]->Notes.size());  // easy sparser than hard
  // Called while the managers, the downloader and the system are still alive, as they are
  // destroyed when the test returns.
  world.Shutdown();
}

}  // namespace
}  // namespace sqg
