/*
 * Takes the loader's current song from the open song list to a pressed Play button. The loader's
 * OnPlaySong event starts one coroutine, which finds the entry, unlocks it, downloads its music,
 * selects it and waits for Play to become enabled, in that order. The waits up to that point have
 * a real-time limit each, and running out of it ends the attempt through Fail, which logs the
 * reason and raises OnFailed.
 */
#include "screens/autoplay/AutoPlaySongStarter.hpp"

#include <chrono>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/save/ISaveData.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/song_list/SongListController.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

namespace {

using Clock = std::chrono::steady_clock;

// Waits frames until `done` holds or the real-time limit passes; the result
// tells which.
struct Deadline {
  // Set when the object is made, so each loop that declares its own Deadline gets a full 60
  // seconds. The cast is needed because a count of seconds held as a double does not convert
  // implicitly to the clock's whole ticks.
  Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(AutoPlaySongStarter::kStepTimeoutSeconds));
  bool Passed() const { return Clock::now() > end; }
};

}  // namespace

void AutoPlaySongStarter::Construct(Preferences* preferences) {
  m_preferences = preferences;
}

void AutoPlaySongStarter::Awake() {
  m_loader = GetComponent<AutoPlayLoaderController>();
  if (m_loader == nullptr) return;
  m_playToken =
      m_loader->OnPlaySong().Subscribe([this] { StartCoroutine("Co_StartSong", Co_StartSong()); });
}

void AutoPlaySongStarter::OnDestroy() {
  m_playToken.Reset();
}

void AutoPlaySongStarter::Fail(const std::string& reason) {
  GetWorld().GetLog().Error("AutoPlay: " + reason);
  m_onFailed.Raise(reason);
}

Routine AutoPlaySongStarter::Co_StartSong() {
  PlaylistTrackData* track = m_loader->CurrentTrack();
  // With no current song the coroutine ends quietly: OnFailed is not raised.
  if (track == nullptr) co_return;
  const std::string code = track->Code();
  World& world = GetWorld();

  SongTrackScript* entry = nullptr;
  SongListController* screen = nullptr;
  for (Deadline deadline; entry == nullptr; co_await NextFrame()) {
    if (deadline.Passed()) co_return Fail("song " + code + " is not in the song list");
    // Looked up again every frame, since the list and its entries may not exist yet when the
    // coroutine starts.
    screen = world.FindObjectOfType<SongListController>();
    auto* list = world.FindObjectOfType<SongListControllerTemp>();
    if (screen != nullptr && list != nullptr) entry = list->FindEntry(*track);
  }

  if (entry->IsLocked()) {
    const int price = track->GetTrackListInfo().price;
    if (m_saveData->GetCoins() < price) {
      // Only the shortfall is added: at a price of 500 with 120 coins saved, 380 are granted and
      // counted in m_coinsGranted.
      const int missing = price - m_saveData->GetCoins();
      m_saveData->AddCoins(missing);
      m_coinsGranted += missing;
      world.GetLog().Info("AutoPlay: added " + std::to_string(missing) + " coins to unlock " +
                          code);
    }
    entry->ConfirmBuySong(track);
  }

  // The null test comes first, so the preferences are dereferenced here and below only when they
  // were supplied.
  const bool needsDownload = m_preferences != nullptr &&
                             !track->Track().DataDownloaded(*m_preferences) &&
                             track->Track().toDownload;
  if (needsDownload) {
    entry->btnDownload_click();
    for (Deadline deadline; entry->IsDownloading(); co_await NextFrame()) {
      if (deadline.Passed()) co_return Fail("download of " + code + " did not finish");
    }
    // The end of a download does not tell whether it worked, so the data itself is checked again.
    if (!track->Track().DataDownloaded(*m_preferences))
      co_return Fail("download of " + code + " failed");
  }

  if (entry->m_Toggle != nullptr && !entry->m_Toggle->IsOn()) entry->m_Toggle->SetIsOn(true);
  for (Deadline deadline; !screen->IsPlayEnabled(); co_await NextFrame()) {
    if (deadline.Passed()) co_return Fail("music of " + code + " did not load");
  }
  screen->BtnPlay_click();

  // The tool plays with ads switched off: an offer of a rewarded
  // interstitial before the song is turned down, as a player would skip it.
  for (Deadline deadline; !deadline.Passed(); co_await NextFrame()) {
    // Once this screen is no longer the one found, there is nothing left to turn down. The test
    // also comes before the pointer is used again after a frame's wait. Running out of time here
    // is not a failure.
    if (world.FindObjectOfType<SongListController>() != screen) co_return;
    PopupInterRewardedController* offer = screen->popupInterRewarded;
    if (offer != nullptr && offer->IsVisible()) {
      offer->Hide();
      co_return;
    }
  }
}

}  // namespace sqg
