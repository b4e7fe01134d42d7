/*
 * Builds the song list screen for tests, with music and charts read from packages written into a
 * temporary folder. The constructor writes the packages and their catalogue, wires the loaders to
 * one another and then installs the bindings; Open shows the scene and looks up its controllers.
 * Tests change save data, session data or the bridge between construction and Open, then drive the
 * screen through Select, Entry and StepUntil. The controller pointers stay null until Open has
 * run.
 */
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "screens/song_list/ClassicMusicSelectionScene.hpp"
#include "screens/song_list/SongListControllerSQ1.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScriptSQ1.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/DesktopMp3CopyBridge.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "tests/framework/content/ContentFixture.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg::testing {

// Makes the catalogue record of one song. The code doubles as the internal code and as the end of
// the song path, so Track("free", ...) points at "Songs/free", the name its package entries use
// without their extension.
inline TrackListInfo Track(const std::string& code, int price, bool toDownload,
                           float seconds = 75.0F) {
  TrackListInfo info;
  info.internalCode = code;
  info.price = price;
  info.rewardCoins = 25;
  info.trackData.Code = code;
  info.trackData.TrackName = "Song " + code;
  info.trackData.Song = "Songs/" + code;
  info.trackData.Style = "Rock";
  info.trackData.Duration = seconds;
  info.trackData.toDownload = toDownload;
  return info;
}

// The song list on a real playlist, real music and chart loading from a
// content folder, and the recording fakes for everything else.
struct SongListRig {
  SongListRig()
      : rig([this](di::DiContainer& c) {
          // The lambda names members declared after rig, and it dereferences runner. It may
          // therefore run only after the constructor body has set runner, which is why Install
          // comes near the end of the constructor.
          c.BindInstance(playlist);
          c.BindInstance(clips);
          c.BindInstance(charts);
          c.BindInstance(music);
          c.BindInstance(system);
          c.BindInstance(preferences);
          c.BindInstance(localSongs);
          c.BindInstance(*runner);
        }) {
    ContentCatalogue catalogue;
    // Two lengths of music tell the songs' clips apart.
    test::AddPackage(catalogue, source.Path(), "free.pack",
                     {{"Songs/free.ogg", ContentKind::AudioClip, test::WavBytes(24000)},
                      {"Songs/free/EasyDifficulty.asset", ContentKind::Chart, test::kTinyChart}});
    // Only the free song's package holds a chart, so the tests that go on to press Play use that
    // song.
    test::AddPackage(catalogue, source.Path(), "locked.pack",
                     {{"Songs/locked.ogg", ContentKind::AudioClip, test::WavBytes(1600)}});
    test::AddPackage(catalogue, source.Path(), "remote.pack",
                     {{"Songs/remote.ogg", ContentKind::AudioClip, test::WavBytes(400)}});
    test::WriteCatalogue(catalogue, source.Path());
    // The catalogue can be loaded only after it has been written, and it is written once all three
    // packages have been added to it.
    system.LoadCatalogue();
    auto& runnerObject = rig.world.CreateGameObject("AsyncProcessor");
    runner = &runnerObject.AddComponent<AsyncProcessor>();
    fileLoader.Construct(bridge);
    clips.Construct(*runner, fileLoader, system, &preferences);
    charts.Construct(*runner, clips, downloader, nullptr);
    localSongs.Construct(rig.saveData, nullptr, rig.world);
    playlist.Construct({&songs}, rig.saveData);
    rig.Install();
    rig.Register(ClassicMusicSelectionScene::kName, ClassicMusicSelectionScene::Build);
  }

  void Open() {
    rig.Open(ClassicMusicSelectionScene::kName);
    rig.Step();  // the list loads a frame after the start
    screen = rig.world.FindObjectOfType<SongListControllerSQ1>();
    list = rig.world.FindObjectOfType<SongListControllerTemp>();
    unlock = rig.world.FindObjectOfType<UnlockSongPopupController>(true);
  }

  template <class F>
  bool StepUntil(F done) {
    // Each round sleeps as well as steps, so that real time passes between frames; 2000 rounds
    // give at least 0.6 seconds before it gives up. The condition is asked once more at the end,
    // so it must be free of side effects.
    for (int i = 0; i < 2000 && !done(); ++i) {
      rig.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }

  // Finds an entry by its song's code among those the open list holds, so Open must come first. An
  // unknown code throws, which ends the test with the code's name instead of a null reference.
  SongTrackScriptSQ1& Entry(const std::string& code) {
    for (SongTrackScript* e : list->Entries()) {
      if (e->Track()->Code() == code) return static_cast<SongTrackScriptSQ1&>(*e);
    }
    throw std::runtime_error("no entry " + code);
  }
  void Select(const std::string& code) { Entry(code).m_Toggle->SetIsOn(true); }
  // Both halves are needed: the music can play while Play is still off, and a test that presses
  // Play needs it on.
  bool PreviewPlaying() { return screen->IsPlayEnabled() && music.IsPlaying(); }

  // Members are built in this order and destroyed in reverse. The two folders and rig come first
  // because the preferences, the content system, the bridge and the music player are built from
  // their paths or from rig's world.
  test::TempDir source;
  test::TempDir cache;
  testing::ProjectRig rig;
  Preferences preferences{rig.folder.Path()};
  // One song for each state of a card: free to play, locked at a price of 50, and still to
  // download. The last one's 3725 seconds are 1 hour, 2 minutes and 5 seconds, a length that goes
  // past the hour.
  SongDataBase songs{
      {Track("free", 0, false), Track("locked", 50, false), Track("remote", 0, true, 3725.0F)}};
  // The player's own songs, for the list's search and add buttons.
  LocalSongDataBase localSongs;
  PlaylistManager playlist;
  AddressableSystem system{&rig.world, source.Path().string(), cache.Path()};
  AddressableDownloader downloader{system};
  DesktopMp3CopyBridge bridge{rig.folder.Path()};
  FileSystemAudioClipLoader fileLoader;
  AudioClipManager clips;
  TrackLevelVersionManager charts;
  // The run's player, as the framework keeps one; silent here.
  MusicPlayer& music = rig.world.CreateGameObject("MusicPlayer").AddComponent<MusicPlayer>();
  AsyncProcessor* runner = nullptr;
  SongListControllerSQ1* screen = nullptr;
  SongListControllerTemp* list = nullptr;
  UnlockSongPopupController* unlock = nullptr;
};

}  // namespace sqg::testing
