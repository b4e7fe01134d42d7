/*
 * Tests the song list screen through its controllers: what each card shows, preview and play,
 * unlocking, downloading, the back key, local songs and the next-song request. A test prepares
 * saved results, session values or the fakes first, opens the list, acts on entries or buttons and
 * then reads the outcome from widgets, session data, save data and the recorded scene changes,
 * toasts and events. Loading takes several frames, so results are awaited with StepUntil. Tests
 * with a table of cases build a fresh rig for each case so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/ui/ScreenLayout.hpp"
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
#include "songs/audio/MusicPlayer.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "tests/screens/song_list/SongListRig.hpp"

namespace sqg {
namespace {

using testing::SongListRig;

// Difference in perceived brightness between two colours, whatever their order. The weights 299,
// 587 and 114 add up to 1000, so the result stays on the scale of the channels: three channels of
// 255 give 255000 / 1000 = 255.
int LuminanceGap(render::Color a, render::Color b) {
  const auto luminance = [](render::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };
  return std::abs(luminance(a) - luminance(b));
}

TEST(SongList, ShowsEveryBuiltInSongWithItsStateAndResults) {
  SongListRig s;
  SongInfo results("free");
  // Scores and stars are kept by difficulty, so slot 0 is what the list shows at first and slots 1
  // and 2 appear when the matching toggle is switched on. Saving before Open lets the first fill
  // of the list pick them up.
  results.score = {1200, 3400, 0};
  results.stars = {2, 3, 0};
  s.rig.saveData.SaveTrackInfo(results);
  s.Open();
  ASSERT_EQ(s.list->Entries().size(), 3U);
  EXPECT_EQ(s.screen->lblTitle->GetText(), "<Classic>");
  EXPECT_FALSE(s.screen->IsPlayEnabled());

  auto& free = s.Entry("free");
  EXPECT_EQ(free.GetGameObject().Name(), "Trackfree");
  // 75 seconds are one minute and 15 seconds.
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
  // The reference taken before the change still works here, so the entries are refreshed in place
  // and not rebuilt.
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
  // The position is already at or past the preview start once the music plays, so playback did not
  // begin at zero.
  EXPECT_GE(s.music.time(), SongListController::kPreviewSeconds);
  ASSERT_NE(s.rig.session->Data().clipSongSelected, nullptr);
  // Play lights up in its own colour with its label readable on it.
  ASSERT_TRUE(s.screen->IsPlayEnabled());
  ui::Button& play = *s.screen->btnPlay;
  EXPECT_EQ(play.FaceColor(), Theme::Default().primary);
  // The gap must be more than 60 brightness steps, so a label close to the button's own colour
  // fails even when its hue differs.
  EXPECT_GT(LuminanceGap(play.FaceColor(), ScreenLayout::LabelOf(play)->color), 60);

  s.screen->BtnPlay_click();
  // The press does not change the scene at once; the change is awaited over further frames, and by
  // then the chart must be in the session.
  ASSERT_TRUE(s.StepUntil([&] { return s.rig.LastChange() != nullptr; }));
  EXPECT_EQ(s.rig.LastChange()->scene, "GameScene");
  const SessionData& data = s.rig.session->Data();
  ASSERT_NE(data.trackLevelVersion, nullptr);
  ASSERT_NE(data.trackSelected, nullptr);
  EXPECT_EQ(data.trackSelected->Code(), "free");
  EXPECT_FALSE(data.isInterRewardedEarned);
  // Leaving for the game stops the preview and rewinds it, and turns Play off so that a second
  // press cannot start the song again.
  EXPECT_FALSE(s.music.IsPlaying());
  EXPECT_FLOAT_EQ(s.music.time(), 0.0F);
  EXPECT_FALSE(s.screen->IsPlayEnabled());
}

TEST(SongList, OnlyTheLastSelectedSongsMusicIsKept) {
  SongListRig s;
  // The text holds {0} where the price belongs, so a price of 50 must come out inside the
  // translated sentence and not appended to it.
  s.rig.localization.texts["BuyForCoins"] = "F\u00fcr {0} kaufen";
  s.Open();
  s.Select("free");
  s.Select("locked");  // before the first song's music arrived
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  // Half a second more gives the first song's music time to arrive late; if it replaced the newer
  // clip, the length below would be wrong.
  s.rig.StepSeconds(0.5);
  ASSERT_NE(s.rig.session->Data().clipSongSelected, nullptr);
  // The two clips differ in length, so 0.2 seconds identifies the locked song's clip without
  // comparing pointers.
  EXPECT_NEAR(s.rig.session->Data().clipSongSelected->Length(), 0.2,
              1e-6);  // the locked song's clip
  // Selecting the locked song offered its unlock, its price in the player's language.
  EXPECT_TRUE(s.unlock->IsVisible());
  EXPECT_EQ(s.unlock->txtSongPrice->GetText(), "F\u00fcr 50 kaufen");
}

// A song whose music fails after the player has moved on to another must not
// drop the newer selection nor tell of its failure.
TEST(SongList, AnOlderSongsFailedMusicLeavesTheNewerSelection) {
  SongListRig s;
  // The constructor has already written the catalogue, so the song is still listed and only
  // reading its music can fail. The file has to go before the song is selected.
  std::filesystem::remove(s.source.Path() / "locked.pack");
  s.Open();
  s.Select("locked");
  s.Select("free");  // before the locked song's music failed
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  // The older failure may come after the newer preview has started, so the selection is checked
  // again half a second later.
  s.rig.StepSeconds(0.5);
  EXPECT_TRUE(s.PreviewPlaying());
  ASSERT_NE(s.list->SelectedTrack(), nullptr);
  EXPECT_EQ(s.list->SelectedTrack()->Code(), "free");
  // The message may carry other text around it, so each toast is searched for the key instead of
  // being compared whole.
  for (const std::string& toast : s.rig.bridge.toasts)
    EXPECT_EQ(toast.find("AnalyzingLocalSongFailed"), std::string::npos) << toast;
}

TEST(SongList, UnlockWithCoinsOrTheStoreWhenShort) {
  struct Case {
    int coins;
    bool unlocked;
    const char* scene;
  };
  // The locked song costs 50. With 40 coins nothing is spent and the store opens; with exactly 50
  // the song unlocks and 50 - 50 = 0 coins remain, so a balance equal to the price is enough.
  for (const Case& c : {Case{40, false, "Store"}, Case{50, true, nullptr}}) {
    SongListRig s;
    s.rig.saveData.AddCoins(c.coins);
    s.Open();
    s.Select("locked");
    ASSERT_TRUE(s.unlock->IsVisible());
    s.unlock->btnUnlock_click();
    EXPECT_FALSE(s.unlock->IsVisible());
    // A refused purchase must leave the balance as it was, here 40.
    EXPECT_EQ(s.rig.saveData.GetCoins(), c.unlocked ? 0 : c.coins) << c.coins;
    EXPECT_EQ(s.playlist.GetTrackData("locked")->IsUnlocked(), c.unlocked) << c.coins;
    if (c.scene != nullptr) {
      ASSERT_NE(s.rig.LastChange(), nullptr);
      EXPECT_EQ(s.rig.LastChange()->scene, c.scene);
      EXPECT_EQ(s.rig.bridge.toasts.size(), 1U) << "the store opens saying why";
    } else {
      EXPECT_TRUE(s.Entry("locked").m_GoUnlocked->IsActiveSelf());
      // The unlock must reach the saved track info as well as the card.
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
  // The video ends without its reward, so the song must stay locked although the player watched
  // something.
  s.rig.ads.FinishVideo(false);
  EXPECT_FALSE(s.playlist.GetTrackData("locked")->IsUnlocked());
  s.Entry("locked").btnUnlock_click();  // selected already: shows the popup again
  ASSERT_TRUE(s.unlock->IsVisible());
  s.unlock->btnTryFree_click();
  s.rig.ads.FinishVideo(true);
  EXPECT_TRUE(s.playlist.GetTrackData("locked")->IsUnlocked());
  // After the rewarded unlock the song is still the selected one, so the player need not pick it
  // again.
  EXPECT_TRUE(s.Entry("locked").m_Toggle->IsOn());
}

TEST(SongList, DownloadMakesTheSongSelectable) {
  SongListRig s;
  s.Open();
  auto& remote = s.Entry("remote");
  // The handler is called directly, since the card's toggle cannot be used before the download is
  // done.
  remote.btnDownload_click();
  EXPECT_TRUE(remote.IsDownloading());
  remote.btnDownload_click();  // a second press while running does nothing
  ASSERT_TRUE(s.StepUntil([&] { return !remote.IsDownloading(); }));
  EXPECT_TRUE(remote.m_Toggle->interactable);
  EXPECT_TRUE(remote.m_GoUnlocked->IsActiveSelf());
  ASSERT_FALSE(s.rig.bridge.toasts.empty());
  EXPECT_EQ(s.rig.bridge.toasts.back(), "<SongDownloaded>");
  // Comparing the whole list of events also proves the second press started nothing: another start
  // would add another entry.
  EXPECT_EQ(s.rig.analytics.events,
            (std::vector<std::string>{"TrackDownloadStart", "TrackDownloadSuccess"}));
}

// Checks that a failed download names its cause in the event and the toast and leaves the card
// ready for another try. The package is missing in every case, so only the bridge's values decide
// which cause is found first: no connection, too little space in either storage, or, when none of
// these applies, the failed download itself.
TEST(SongList, EachDownloadFailureTellsItsCause) {
  struct Case {
    int internalSpace;
    int externalSpace;
    bool reachable;
    const char* event;
    std::string toastStart;
  };
  // With -1 for both spaces the last case gets past the space check and reaches the download
  // error, while 9 in either one is enough to report a full disk.
  const Case cases[] = {
      {-1, -1, false, "TrackDownloadNoConnection", "<NoInternetConnection>"},
      {9, -1, true, "TrackDownloadNoSpace", "<DiskFull>"},
      {-1, 9, true, "TrackDownloadNoSpace", "<DiskFull>"},
      {-1, -1, true, "TrackDownloadError", "<DownloadFailed> "},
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
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // toast begins with the text. The download error has more text after its prefix, so whole
    // strings cannot be compared.
    EXPECT_EQ(s.rig.bridge.toasts.back().rfind(c.toastStart, 0), 0U) << s.rig.bridge.toasts.back();
  }
}

TEST(SongList, RewardedInterstitialAfterItsCountdownDoublesTheCoinsOfThePlay) {
  SongListRig s;
  // An offer needs the format enabled and an ad loaded, so both are set before the list opens.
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
  // The game must not open while the countdown runs; the scene change comes only after the ad.
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  // The 3.3 seconds are long enough for the countdown to run out and close its popup.
  s.rig.StepSeconds(3.3);
  EXPECT_FALSE(countdown->IsVisible());
  EXPECT_TRUE(countdown->ShowInterRewarded());
  EXPECT_EQ(s.rig.ads.rewardedInterstitialsShown, 1);
  // The flag in the session is what marks the coming play's coins for doubling. An ordinary start
  // leaves it false.
  EXPECT_TRUE(s.rig.session->Data().isInterRewardedEarned);
  ASSERT_NE(s.rig.LastChange(), nullptr);
  EXPECT_EQ(s.rig.LastChange()->scene, "GameScene");
}

TEST(SongList, BackKeyWorksOnlyAfterHalfASecondAndNotOverThePopup) {
  SongListRig s;
  s.Open();
  // One full key stroke. Press and release each get a frame of their own, so that the next call
  // counts as a new press and not as a key still held.
  auto back = [&s] {
    s.rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
    s.rig.Step();
    s.rig.world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, false});
    s.rig.Step();
  };
  // Only the few frames of Open and of this stroke have passed, so the screen still ignores the
  // key.
  back();
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  s.rig.StepSeconds(0.5);
  s.Select("locked");
  ASSERT_TRUE(s.unlock->IsVisible());
  back();  // closes the popup only
  EXPECT_FALSE(s.unlock->IsVisible());
  EXPECT_EQ(s.rig.LastChange(), nullptr);
  // With the popup gone the same key now leaves the screen, which shows that the stroke before it
  // went to the popup alone.
  back();
  ASSERT_NE(s.rig.LastChange(), nullptr);
  EXPECT_EQ(s.rig.LastChange()->scene, "ModeSelection");
  EXPECT_TRUE(s.rig.sfx.menuMusic);
}

TEST(SongList, LocalModeSelectsAPickedSongAndScrollsToIt) {
  SongListRig s;
  // The mode is read from the session when the list opens, so it has to be set before Open.
  s.rig.session->Data().gameType = GameTypes::Local;
  std::vector<PlaylistTrackData*> picked;
  for (int i = 0; i < 12; ++i) {
    const auto file = s.rig.folder.Path() / "music" / ("song " + std::to_string(i) + ".wav");
    test::WriteText(file, test::WavBytes(8000));
    TrackListInfo info;
    info.internalCode = "local" + std::to_string(i);
    info.trackData.Code = info.internalCode;
    info.trackData.TrackName = "Mine " + std::to_string(i);
    info.trackData.Song = file.string();
    info.trackData.isFromPhone = true;
    // The address of each added track is kept and compared later, so the test relies on the
    // playlist leaving earlier tracks where they are while more are added.
    picked.push_back(&s.playlist.AddTrack(info));
  }
  s.Open();
  EXPECT_EQ(s.screen->lblTitle->GetText(), "<Local>");
  EXPECT_TRUE(s.screen->m_AddButton->IsActiveSelf());
  // Twelve entries and not fifteen: the three built-in songs are left out in local mode.
  ASSERT_EQ(s.list->Entries().size(), 12U);

  // Stands in for the end of the add dialog, which hands over the picked track. Index 9 lies far
  // enough down the list to need scrolling.
  s.screen->addAction_onComplete(picked[9]);
  ASSERT_TRUE(s.StepUntil([&] { return s.PreviewPlaying(); }));
  EXPECT_EQ(s.list->SelectedTrack(), picked[9]);
  EXPECT_TRUE(s.Entry("local9").m_Toggle->IsOn());
  auto* scroll = dynamic_cast<ui::ScrollView*>(s.list->scrollTracks);
  // The position runs from 1 at the top to 0 at the bottom, so entry 9 of 12 belongs near 1 - 9 /
  // 12 = 0.25.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0F - 9.0F / 12.0F, 0.02F);
}

TEST(SongList, TheAddButtonPulsesOnlyWhileTheMusicCannotBeRead) {
  for (const bool allowed : {false, true}) {
    SongListRig s;
    s.rig.session->Data().gameType = GameTypes::Local;
    s.rig.bridge.readPermission = allowed;
    s.Open();
    float largest = 0.0F;
    for (int frame = 0; frame < 60; ++frame) {
      s.rig.world.Step(1);
      // The scale rises and falls, so the largest value over 60 frames is kept; looking at one
      // frame could miss the pulse.
      largest = std::max(largest, s.screen->m_AddButton->scale);
    }
    // Both directions are checked in one line: without permission the peak must exceed 1.05, and
    // with it the peak must not.
    EXPECT_EQ(largest > 1.05F, !allowed) << "read permission " << allowed;
  }
}

// A long title and a missing genre, on a locked and a ready card: the name ends before the
// price and the play mark on its right, and the length moves into the genre's place.
TEST(SongList, ALongNameNeverRunsUnderTheRightEdgeAndALengthWithoutGenreMovesLeft) {
  SongListRig s;
  s.Open();
  for (const char* code : {"free", "locked"}) {
    auto& entry = s.Entry(code);
    // The info is copied, changed and set back on the track, and SetData then fills the card from
    // it again. The rectangles below mean something only after the layout at the card's real size.
    TrackListInfo info = entry.Track()->GetTrackListInfo();
    info.trackData.TrackName = "Beat at 120 \u2014 une tr\u00e8s longue chanson au nom sans fin";
    info.trackData.Style.clear();
    entry.Track()->SetTrackListInfo(info);
    entry.SetData(*entry.Track(), 0);
    entry.Root()->Layout({0.0F, 0.0F, SongTrackScriptSQ1::kWidth, SongTrackScriptSQ1::kHeight});

    const render::RectF name = entry.m_TxtSongName->WorldRect();
    const float size = entry.m_TxtSongName->fontSize;
    // The fitting size for the label's text in its own width must not be below the font size in
    // use, so the text fits without shrinking. The 0.01 allows for rounding.
    EXPECT_GE(ScreenLayout::FitFontSize(entry.m_TxtSongName->GetText(), name.w, size), size - 0.01F)
        << code;
    // What stands to the right depends on the card's state: the price on a locked card, the ready
    // mark on an unlocked one.
    const ui::Widget* right = entry.IsLocked() ? static_cast<ui::Widget*>(entry.m_txtPrice)
                                               : entry.m_GoUnlocked->Find("Ready");
    ASSERT_NE(right, nullptr) << code;
    EXPECT_LE(name.x + name.w, right->WorldRect().x) << code;
    EXPECT_FLOAT_EQ(entry.m_SongDuration->WorldRect().x, entry.m_SongGenre->WorldRect().x) << code;
  }
}

// "Next song" on the results: the list opens with the next playable song selected, skipping
// one still to download and going round the end; an ordinary visit selects nothing.
TEST(SongList, NextSongFromTheResultsSelectsTheNextPlayableSong) {
  struct Case {
    const char* played;
    bool requested;
    const char* selected;  // nullptr: none
  };
  // The list order is free, locked, remote. After free comes locked, which this test has unlocked;
  // after locked comes remote, which is skipped because it is not downloaded, and the search goes
  // round to free.
  for (const Case& c :
       {Case{"free", true, "locked"}, Case{"locked", true, "free"}, Case{"free", false, nullptr}}) {
    SongListRig s;
    SongInfo unlocked("locked");
    unlocked.isUnlocked = true;
    s.rig.saveData.SaveTrackInfo(unlocked);
    // The session gets its own track object, not the playlist's, so the played song cannot be
    // found in the list by its address, only by what it holds such as its code.
    s.rig.session->Data().trackSelected = std::make_shared<PlaylistTrackData>(
        s.playlist.GetTrackData(c.played)->GetTrackListInfo(), &s.rig.saveData);
    s.rig.session->Data().nextSongRequested = c.requested;
    s.Open();
    // Two more frames let the selection take place after the list has been filled.
    s.rig.Step();
    s.rig.Step();
    // The request is used up by one visit, so that coming back to the list later does not select a
    // song again.
    EXPECT_FALSE(s.rig.session->Data().nextSongRequested) << c.played;
    const PlaylistTrackData* selected = s.list->SelectedTrack();
    if (c.selected == nullptr) {
      EXPECT_EQ(selected, nullptr) << c.played;
    } else {
      ASSERT_NE(selected, nullptr) << c.played;
      EXPECT_EQ(selected->Code(), c.selected) << c.played;
      EXPECT_TRUE(s.Entry(c.selected).m_Toggle->IsOn()) << c.played;
    }
  }
}

}  // namespace
}  // namespace sqg
