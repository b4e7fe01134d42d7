#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "screens/song_list/ClassicMusicSelectionScene.hpp"
#include "screens/song_list/PanelDifficultySelectionController.hpp"
#include "screens/song_list/SongListControllerSQ1.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScriptSQ1.hpp"
#include "screens/song_list/StarTrackBar.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/DesktopMp3CopyBridge.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "songs/catalogue/TrackLevelVersionManager.hpp"
#include "tests/framework/content/ContentFixture.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace sqg {
namespace {

TrackListInfo Track(const std::string& code, int price, bool toDownload, float seconds = 75.0F) {
  TrackListInfo info;
  info.internalCode = code;
  info.price = price;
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
          c.BindInstance(playlist);
          c.BindInstance(clips);
          c.BindInstance(charts);
          c.BindInstance(music);
          c.BindInstance(system);
          c.BindInstance(preferences);
        }) {
    ContentCatalogue catalogue;
    // Two lengths of music tell the songs' clips apart.
    test::AddPackage(catalogue, source.Path(), "free.pack",
                     {{"Songs/free.ogg", ContentKind::AudioClip, test::WavBytes(800)},
                      {"Songs/free/EasyDifficulty.asset", ContentKind::Chart, test::kTinyChart}});
    test::AddPackage(catalogue, source.Path(), "locked.pack",
                     {{"Songs/locked.ogg", ContentKind::AudioClip, test::WavBytes(1600)}});
    test::AddPackage(catalogue, source.Path(), "remote.pack",
                     {{"Songs/remote.ogg", ContentKind::AudioClip, test::WavBytes(400)}});
    test::WriteCatalogue(catalogue, source.Path());
    system.LoadCatalogue();
    auto& runnerObject = rig.world.CreateGameObject("AsyncProcessor");
    runner = &runnerObject.AddComponent<AsyncProcessor>();
    fileLoader.Construct(bridge);
    clips.Construct(*runner, fileLoader, system, &preferences);
    charts.Construct(*runner, clips, downloader, nullptr);
    playlist.Construct({&songs}, &rig.saveData);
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
    for (int i = 0; i < 2000 && !done(); ++i) {
      rig.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }

  SongTrackScriptSQ1& Entry(const std::string& code) {
    for (SongTrackScript* e : list->Entries()) {
      if (e->Track()->Code() == code) return static_cast<SongTrackScriptSQ1&>(*e);
    }
    throw std::runtime_error("no entry " + code);
  }
  void Select(const std::string& code) { Entry(code).m_Toggle->SetIsOn(true); }
  bool PreviewPlaying() { return screen->IsPlayEnabled() && music.IsPlaying(); }

  test::TempDir source;
  test::TempDir cache;
  testing::ProjectRig rig;
  Preferences preferences{rig.folder.Path()};
  SongDataBase songs{{Track("free", 0, false), Track("locked", 50, false), Track("remote", 0, true, 3725.0F)}};
  PlaylistManager playlist;
  AddressableSystem system{&rig.world, source.Path().string(), cache.Path()};
  AddressableDownloader downloader{system};
  DesktopMp3CopyBridge bridge{rig.folder.Path()};
  FileSystemAudioClipLoader fileLoader;
  AudioClipManager clips;
  TrackLevelVersionManager charts;
  MusicPlayer music{rig.world.GetTime(), nullptr};
  AsyncProcessor* runner = nullptr;
  SongListControllerSQ1* screen = nullptr;
  SongListControllerTemp* list = nullptr;
  UnlockSongPopupController* unlock = nullptr;
};

TEST(SongList, ShowsEveryBuiltInSongWithItsStateAndResults) {
  SongListRig s;
  SongInfo results("free");
  results.score = {1200, 3400, 0};
  results.stars = {2, 3, 0};
  s.rig.saveData.SaveTrackInfo(results);
  s.playlist.GetTrackData("free")->SongInfoPersisted(s.rig.saveData.GetPersistedTrackInfo("free"));
  s.Open();
  ASSERT_EQ(s.list->Entries().size(), 3U);
  EXPECT_EQ(s.screen->lblTitle->GetText(), "<Classic>");
  EXPECT_FALSE(s.screen->IsPlayEnabled());

  auto& free = s.Entry("free");
  EXPECT_EQ(free.GetGameObject().Name(), "Trackfree");
  EXPECT_EQ(free.m_SongDuration->GetText(), "01:15");
  EXPECT_EQ(free.m_SongScore->GetText(), "+1200");
  EXPECT_EQ(free.trackStarsBar->Shown(), 2);
  EXPECT_TRUE(free.m_GoUnlocked->IsActiveSelf());
  auto& locked = s.Entry("locked");
  EXPECT_TRUE(locked.m_GoLocked->IsActiveSelf());
  EXPECT_EQ(locked.m_txtPrice->GetText(), "50");
  auto& remote = s.Entry("remote");
  EXPECT_TRUE(remote.m_GoDownload->IsActiveSelf());
  EXPECT_FALSE(remote.m_Toggle->interactable);
  EXPECT_EQ(remote.m_SongDuration->GetText(), "02:05");  // the minutes part only

  // A new difficulty refreshes every entry; no results show no stars and +0.
  auto* panel = s.rig.world.FindObjectOfType<PanelDifficultySelectionController>();
  panel->Difficulties[1]->SetIsOn(true);
  EXPECT_EQ(s.rig.saveData.PlayerValues().difficultySelected, 1);
  EXPECT_EQ(free.m_SongScore->GetText(), "+3400");
  EXPECT_EQ(free.trackStarsBar->Shown(), 3);
  panel->Difficulties[2]->SetIsOn(true);
  EXPECT_EQ(free.m_SongScore->GetText(), "+0");
  EXPECT_EQ(free.trackStarsBar->Shown(), 0);
}

TEST(SongList, SelectingPreviewsFromTenSecondsAndPlayOpensTheGameWithTheChart) {
  SongListRig s;
  s.Open();
  s.Select("free");
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  EXPECT_FALSE(s.rig.sfx.menuMusic);
  EXPECT_GE(s.music.time(), SongListController::kPreviewSeconds);
  ASSERT_NE(s.rig.session->Data().clipSongSelected, nullptr);

  s.screen->BtnPlay_click();
  ASSERT_TRUE(s.StepUntil([&] { return s.rig.LastChange() != nullptr; }));
  EXPECT_EQ(s.rig.LastChange()->scene, "GameScene");
  const SessionData& data = s.rig.session->Data();
  ASSERT_NE(data.trackLevelVersion, nullptr);
  ASSERT_NE(data.trackSelected, nullptr);
  EXPECT_EQ(data.trackSelected->Code(), "free");
  EXPECT_FALSE(data.isInterRewardedEarned);
  EXPECT_FALSE(s.music.IsPlaying());
  EXPECT_FLOAT_EQ(s.music.time(), 0.0F);
  EXPECT_FALSE(s.screen->IsPlayEnabled());
}

TEST(SongList, OnlyTheLastSelectedSongsMusicIsKept) {
  SongListRig s;
  s.Open();
  s.Select("free");
  s.Select("locked");  // before the first song's music arrived
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  s.rig.StepSeconds(0.5);
  ASSERT_NE(s.rig.session->Data().clipSongSelected, nullptr);
  EXPECT_NEAR(s.rig.session->Data().clipSongSelected->Length(), 0.2, 1e-6);  // the locked song's clip
  // Selecting the locked song offered its unlock.
  EXPECT_TRUE(s.unlock->IsVisible());
  EXPECT_EQ(s.unlock->txtSongPrice->GetText(), "Buy 50");
}

TEST(SongList, UnlockWithCoinsOrTheStoreWhenShort) {
  struct Case {
    int coins;
    bool unlocked;
    const char* scene;
  };
  for (const Case& c : {Case{40, false, "Store"}, Case{50, true, nullptr}}) {
    SongListRig s;
    s.rig.saveData.AddCoins(c.coins);
    s.Open();
    s.Select("locked");
    ASSERT_TRUE(s.unlock->IsVisible());
    s.unlock->btnUnlock_click();
    EXPECT_FALSE(s.unlock->IsVisible());
    EXPECT_EQ(s.rig.saveData.GetCoins(), c.unlocked ? 0 : c.coins) << c.coins;
    EXPECT_EQ(s.playlist.GetTrackData("locked")->IsUnlocked(), c.unlocked) << c.coins;
    if (c.scene != nullptr) {
      ASSERT_NE(s.rig.LastChange(), nullptr);
      EXPECT_EQ(s.rig.LastChange()->scene, c.scene);
    } else {
      EXPECT_TRUE(s.Entry("locked").m_GoUnlocked->IsActiveSelf());
      EXPECT_TRUE(s.rig.saveData.GetPersistedTrackInfo("locked")->isUnlocked);
    }
  }
}

TEST(SongList, UnlockWithAVideoOnlyWhenItsRewardArrives) {
  SongListRig s;
  s.Open();
  s.Select("locked");
  s.unlock->btnTryFree_click();
  EXPECT_EQ(s.rig.ads.LastPlacement(), "unlock_song");
  s.rig.ads.FinishVideo(false);
  EXPECT_FALSE(s.playlist.GetTrackData("locked")->IsUnlocked());
  s.Entry("locked").btnUnlock_click();  // selected already: shows the popup again
  ASSERT_TRUE(s.unlock->IsVisible());
  s.unlock->btnTryFree_click();
  s.rig.ads.FinishVideo(true);
  EXPECT_TRUE(s.playlist.GetTrackData("locked")->IsUnlocked());
  EXPECT_TRUE(s.Entry("locked").m_Toggle->IsOn());
}

TEST(SongList, DownloadMakesTheSongSelectable) {
  SongListRig s;
  s.Open();
  auto& remote = s.Entry("remote");
  remote.btnDownload_click();
  EXPECT_TRUE(remote.IsDownloading());
  remote.btnDownload_click();  // a second press while running does nothing
  ASSERT_TRUE(s.StepUntil([&] { return !remote.IsDownloading(); }));
  EXPECT_TRUE(remote.m_Toggle->interactable);
  EXPECT_TRUE(remote.m_GoUnlocked->IsActiveSelf());
  ASSERT_FALSE(s.rig.bridge.toasts.empty());
  EXPECT_EQ(s.rig.bridge.toasts.back(), "<SongDownloaded>");
  EXPECT_EQ(s.rig.analytics.events, (std::vector<std::string>{"TrackDownloadStart", "TrackDownloadSuccess"}));
}

TEST(SongList, EachDownloadFailureTellsItsCause) {
  struct Case {
    int internalSpace;
    int externalSpace;
    bool reachable;
    const char* event;
    std::string toastStart;
  };
  const Case cases[] = {
      {-1, -1, false, "TrackDownloadNoConnection", "<NoInternetConnection>"},
      {9, -1, true, "TrackDownloadNoSpace", "<DiskFull>"},
      {-1, 9, true, "TrackDownloadNoSpace", "<DiskFull>"},
      {-1, -1, true, "TrackDownloadError", "Error: "},
  };
  for (const Case& c : cases) {
    SongListRig s;
    // The package is gone from the content source.
    std::filesystem::remove(s.source.Path() / "remote.pack");
    s.rig.bridge.internalSpace = c.internalSpace;
    s.rig.bridge.externalSpace = c.externalSpace;
    s.rig.bridge.internetReachable = c.reachable;
    s.Open();
    auto& remote = s.Entry("remote");
    remote.btnDownload_click();
    ASSERT_TRUE(s.StepUntil([&] { return !remote.IsDownloading(); }));
    EXPECT_EQ(remote.m_txtDownload->GetText(), "<Retry>");
    EXPECT_FALSE(remote.m_Toggle->interactable);
    EXPECT_EQ(s.rig.analytics.events.back(), c.event);
    ASSERT_FALSE(s.rig.bridge.toasts.empty());
    EXPECT_EQ(s.rig.bridge.toasts.back().rfind(c.toastStart, 0), 0U) << s.rig.bridge.toasts.back();
  }
}

TEST(SongList, RewardedInterstitialAfterItsCountdownDoublesTheCoinsOfThePlay) {
  SongListRig s;
  s.rig.ads.rewardedInterstitialEnabled = true;
  s.rig.ads.rewardedInterstitialLoaded = true;
  s.Open();
  s.Select("free");
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  s.screen->BtnPlay_click();
  auto* countdown = s.rig.world.FindObjectOfType<PopupInterRewardedController>(true);
  ASSERT_TRUE(s.StepUntil([&] { return countdown->IsVisible(); }));
  EXPECT_EQ(s.rig.ads.rewardedInterstitialOffers, 1);
  EXPECT_EQ(countdown->TxtMessage->GetText(), "<ReceiveDoubleCoins>");
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  s.rig.StepSeconds(3.3);
  EXPECT_FALSE(countdown->IsVisible());
  EXPECT_TRUE(countdown->ShowInterRewarded());
  EXPECT_EQ(s.rig.ads.rewardedInterstitialsShown, 1);
  EXPECT_TRUE(s.rig.session->Data().isInterRewardedEarned);
  ASSERT_NE(s.rig.LastChange(), nullptr);
  EXPECT_EQ(s.rig.LastChange()->scene, "GameScene");
}

TEST(SongList, BackKeyWorksOnlyAfterHalfASecondAndNotOverThePopup) {
  SongListRig s;
  s.Open();
  auto back = [&s] {
    s.rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
    s.rig.Step();
    s.rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, false});
    s.rig.Step();
  };
  back();
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  s.rig.StepSeconds(0.5);
  s.Select("locked");
  ASSERT_TRUE(s.unlock->IsVisible());
  back();  // closes the popup only
  EXPECT_FALSE(s.unlock->IsVisible());
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  back();
  ASSERT_NE(s.rig.LastChange(), nullptr);
  EXPECT_EQ(s.rig.LastChange()->scene, "ModeSelection");
  EXPECT_TRUE(s.rig.sfx.menuMusic);
}

}  // namespace
}  // namespace sqg
