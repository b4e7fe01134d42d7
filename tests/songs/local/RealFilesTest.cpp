// The player's songs end to end with real MP3 files, TagLib and the desktop
// bridge: a search of the music folder and a pick in the in-game browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/local/MP3FilePicker.hpp"
#include "songs/local/MP3FileSearch.hpp"
#include "songs/native/InGameFileBrowser.hpp"
#include "songs/native/NativeBridgeFactory.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"
#include "tests/songs/local/LocalSongFakes.hpp"

namespace sqg {
namespace {

// The search and the pick share one database, playlist and bridge, so the picked song joins what
// the search left behind.
TEST(LocalSongsWithRealFiles, SearchAndPickThroughTheDesktopBridge) {
  test::ScratchDir data;
  test::ScratchDir music;
  ::setenv("XDG_MUSIC_DIR", music.Path().c_str(), 1);
  // The accents, quotation marks and space must survive the walk, the tag reader and the song list
  // unchanged.
  std::filesystem::create_directories(music.Path() / "Álbum «uno»");
  test::WriteClickTrack(music.Path() / "Álbum «uno»" / "long song.mp3", test::kMp3,
                        {22050, 1, 12.0, {1.0}});
  test::WriteClickTrack(music.Path() / "short.mp3", test::kMp3, {22050, 1, 5.0, {1.0}});
  music.Write("not audio.mp3", "plain text");

  World world{std::make_unique<HeadlessPlatform>(60.0)};
  world.GetLog().SetQuiet(true);
  world.Scenes().CreateScene("Main");
  auto& runner = world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
  test::LocalSaveData save;
  LocalSongDataBase db;
  db.Construct(save, nullptr, world);  // TagLib's reader
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  playlist.InitList();
  auto bridge = NativeBridgeFactory::Create(world, data.Path());
  bridge->Construct(save);

  MP3FileSearch search;
  std::optional<MP3HandlerOutcome> searched;
  const Subscription completeWatch =
      search.OnComplete().Subscribe([&](const MP3HandlerOutcome& outcome) { searched = outcome; });
  search.Execute(runner, db, *bridge, playlist);
  // Up to 2000 frames with a pause of at least 500 microseconds each leave the search a second or
  // more of real time.
  for (int i = 0; i < 2000 && !searched; ++i) {
    world.Step(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_TRUE(searched && searched->paths);
  // The outcome lists every path found by its extension, before tags are read, so the short file
  // and the text file still count here.
  EXPECT_EQ(searched->paths->size(), 3u);
  ASSERT_EQ(db.Tracks().size(), 1u);  // the 5 s file and the text file are dropped
  EXPECT_EQ(db.Tracks()[0].trackData.TrackName, "long song");
  // MP3 audio is stored in whole frames, so the length is only close to 12 seconds.
  EXPECT_NEAR(db.Tracks()[0].trackData.Duration, 12.0f, 0.1f);

  // The short one can still be picked, and its copy is what the game plays.
  MP3FilePicker picker;
  PlaylistTrackData* picked = nullptr;
  const Subscription completeWatch2 = picker.OnComplete().Subscribe(
      [&](const MP3HandlerOutcome& outcome) { picked = outcome.track; });
  picker.Execute(runner, db, *bridge, playlist);
  // The cast to a reference throws if the factory made some other kind of bridge, which ends the
  // test at this point.
  auto* browser = dynamic_cast<DesktopNativeBridge&>(*bridge).Browser();
  ASSERT_NE(browser, nullptr);
  // The entry is built by hand, with false marking a file. The answer comes within the press
  // itself, so no frame is stepped before the check.
  browser->Press({music.Path() / "short.mp3", false});
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Track().TrackName, "short");
  EXPECT_NEAR(picked->Track().Duration, 5.0f, 0.1f);
  const std::string copy = bridge->CopyMp3ToPersistentDataPath(picked->Track().GetFileSystemPath());
  EXPECT_TRUE(PersistentSongCopy::SameContents(music.Path() / "short.mp3", copy));

  // The world was declared before the database, playlist and bridge and would be destroyed after
  // them, so it is shut down while they still exist.
  world.Shutdown();
  ::unsetenv("XDG_MUSIC_DIR");
}

}  // namespace
}  // namespace sqg
