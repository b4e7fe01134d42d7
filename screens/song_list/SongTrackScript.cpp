/*
 * Shows one song as a list entry and carries out its unlocking and downloading. SetData binds the
 * track and draws everything from it; later changes of difficulty redraw only the stars and score.
 * Toggle changes leave as selected and deselected events, which the list passes on. The unlock
 * button leads through the popup to a purchase or a rewarded video, and both end in UnlockSong.
 * The download button ends in OnDownloadFinished, which either makes the entry selectable or looks
 * for the cause of the failure.
 */
#include "screens/song_list/SongTrackScript.hpp"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/save/ISaveData.hpp"
#include "screens/song_list/StarTrackBar.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/analytics/AnalyticsEvents.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "songs/audio/AddressableAudioClipDownloader.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

SongTrackScript& SongTrackScript::Factory::Create() {
  GameObject& root = m_container.InstantiatePrefab(m_template, m_parent);
  // The script may sit on a child of the template, so the whole instance is searched. A template
  // without one raises an error here rather than giving the list a null entry.
  auto* entry = root.GetComponentInChildren<SongTrackScript>(true);
  if (entry == nullptr)
    throw di::ResolveError("Template " + m_template.Name() + " has no SongTrackScript");
  return *entry;
}

// All three may be null: without analytics no events are logged, without the popup a click on a
// selected locked song does nothing, and without ads the free try does nothing.
void SongTrackScript::Construct(IAnalyticsManager* analyticsManager,
                                UnlockSongPopupController* unlockSongPopupController,
                                IAdsImplementation* adsImplementation) {
  m_analyticsManager = analyticsManager;
  m_unlockSongPopupController = unlockSongPopupController;
  m_adsImplementation = adsImplementation;
}

void SongTrackScript::ConstructContent(AddressableSystem* addressables, Preferences* preferences) {
  m_addressables = addressables;
  m_preferences = preferences;
}

void SongTrackScript::ConnectWidgets() {
  if (m_Toggle != nullptr) {
    Keep(m_Toggle->OnValueChanged().Subscribe([this](bool on) {
      if (on) {
        m_onSelected.Raise(*this);
      } else {
        m_onDeSelected.Raise(*this);
      }
    }));
  }
  if (m_btnUnlock != nullptr) Keep(m_btnUnlock->OnClick().Subscribe([this] { btnUnlock_click(); }));
  if (m_btnDownload != nullptr)
    Keep(m_btnDownload->OnClick().Subscribe([this] { btnDownload_click(); }));
}

void SongTrackScript::OnEnable() {
  m_difficultyToken =
      m_saveData->PlayerValues().OnDifficultyChanged().Subscribe([this](int difficulty) {
        // The entry can be enabled before SetData has given it a track, and SetScoreAndStars needs
        // one.
        if (m_track != nullptr) SetScoreAndStars(difficulty);
      });
}

void SongTrackScript::OnDisable() {
  m_difficultyToken.Reset();
}

void SongTrackScript::SetData(PlaylistTrackData& track, int difficulty) {
  // Only the pointer is kept, so the track must outlive its use by this entry.
  m_track = &track;
  const TrackData& data = track.Track();
  SetSongName(data.TrackName);
  // Minutes and seconds parts of the length, as a clock shows them: an hour
  // and more wraps round (3725 s shows 02:05).
  const auto length = std::chrono::seconds(static_cast<long long>(data.Duration));
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(length).count() % 60;
  const auto seconds = length.count() % 60;
  SetDuration(fmt::format("{0:02}:{1:02}", minutes, seconds));
  SetGenre(data.Style);
  SetScoreAndStars(difficulty);
  if (Root() != nullptr) Root()->scale = 1.0F;
  UpdateGraphic();
  if (IsLocked()) SetPrice(std::to_string(track.GetTrackListInfo().price));
  // Depends on the data only, not on the lock: a locked song whose data is present can still be
  // selected, which is how its unlock popup is reached.
  if (m_Toggle != nullptr) m_Toggle->interactable = DataDownloaded();
}

void SongTrackScript::SetScoreAndStars(int difficulty) {
  int stars = 0;
  int score = 0;
  const SongInfo& info = m_track->SongInfoPersisted();
  // Stars and score are checked separately, as the two may differ in length. A difficulty outside
  // the saved slots shows no stars and "+0".
  const auto slot = static_cast<std::size_t>(difficulty);
  if (difficulty >= 0 && slot < info.stars.size()) stars = info.stars[slot];
  if (difficulty >= 0 && slot < info.score.size()) score = info.score[slot];
  if (trackStarsBar != nullptr) trackStarsBar->SetStars(stars);
  SetScore(fmt::format("+{}", score));
}

void SongTrackScript::SetPrice(const std::string& text) {
  if (m_txtPrice != nullptr) m_txtPrice->SetText(text);
}

bool SongTrackScript::IsLocked() const {
  return m_track != nullptr && !m_track->IsUnlocked();
}

bool SongTrackScript::DataDownloaded() const {
  if (m_track == nullptr) return false;
  if (m_preferences == nullptr) return !m_track->Track().toDownload;
  const TrackData& track = m_track->Track();
  // The chart flag and the audio check must both hold; one without the other still counts as not
  // downloaded.
  return track.jsonDowloaded &&
         AddressableAudioClipDownloader::IsDownloaded(m_addressables, *m_preferences, track);
}

void SongTrackScript::UpdateGraphic() {
  const bool locked = IsLocked();
  const bool present = DataDownloaded();
  // Exactly one of the three states applies, and the lock comes first: a song both locked and not
  // downloaded shows as locked, and the download state appears only after unlocking.
  if (m_GoLocked != nullptr) m_GoLocked->SetActive(locked);
  if (m_GoUnlocked != nullptr) m_GoUnlocked->SetActive(!locked && present);
  if (m_GoDownload != nullptr) m_GoDownload->SetActive(!locked && !present);
}

void SongTrackScript::btnUnlock_click() {
  if (m_track == nullptr) return;
  if (m_Toggle != nullptr && !m_Toggle->IsOn()) {
    // Selecting the song shows the unlock popup.
    m_Toggle->SetIsOn(true);
    return;
  }
  if (m_unlockSongPopupController == nullptr) return;
  // The callbacks are set before the popup opens and hold this entry, so it must stay alive until
  // the popup has finished with them.
  m_unlockSongPopupController->SetCallBacks(
      [this](PlaylistTrackData* t) { ConfirmBuySong(t); },
      [this](PlaylistTrackData* t) { ConfirmTryFreeSong(t); });
  m_unlockSongPopupController->Show(*m_track);
}

void SongTrackScript::ConfirmBuySong(PlaylistTrackData* track) {
  if (track == nullptr) return;
  // The spent coins are saved before UnlockSong marks the track and saves it separately.
  m_saveData->SpendCoins(track->GetTrackListInfo().price);
  m_saveData->Save();
  UnlockSong(*track);
}

void SongTrackScript::ConfirmTryFreeSong(PlaylistTrackData* track) {
  if (track == nullptr || m_adsImplementation == nullptr) return;
  // Only the second callback unlocks the song; the first does nothing. The entry and the track are
  // captured by pointer and must still exist when the video ends.
  m_adsImplementation->ShowRewardedVideo([] {}, [this, track] { UnlockSong(*track); },
                                         kUnlockPlacement);
}

void SongTrackScript::UnlockSong(PlaylistTrackData& track) {
  // The flag is written and saved before SetData, which reads the lock state again to redraw the
  // entry.
  track.SongInfoPersisted().IsUnlocked(true);
  track.Save();
  SetData(track, m_saveData->PlayerValues().difficultySelected);
  UpdateGraphic();
  if (m_Toggle != nullptr) m_Toggle->SetIsOn(true);
}

void SongTrackScript::btnDownload_click() {
  if (downloading || m_track == nullptr) return;
  LogEvent(AnalyticsEvents::TrackDownloadStart);
  // Set before the request, so further clicks are ignored until OnDownloadFinished clears it,
  // which the path without a content source does right away.
  downloading = true;
  if (m_addressables == nullptr) {
    OnDownloadFinished(false, "No content source");
    return;
  }
  AddressableAudioClipDownloader::GetAudioClip(
      *m_addressables, m_preferences, *this, *m_track,
      [this](float fraction) {
        // The percentage is cut, not rounded: a fraction of 0.756 shows 75%.
        if (m_txtDownload != nullptr)
          m_txtDownload->SetText(fmt::format("{0}%", static_cast<int>(fraction * 100.0F)));
        if (m_downloadBar != nullptr) m_downloadBar->fillAmount = fraction;
      },
      [this](bool success, AudioClipPtr, PlaylistTrackData*, const std::string& error) {
        OnDownloadFinished(success, error);
      });
}

void SongTrackScript::OnDownloadFinished(bool success, const std::string& error) {
  // Cleared before the outcome is examined, so that the button works again after a failure of any
  // kind.
  downloading = false;
  if (success) {
    LogEvent(AnalyticsEvents::TrackDownloadSuccess);
    if (m_Toggle != nullptr) m_Toggle->interactable = true;
    Toast(Localized("SongDownloaded"));
    UpdateGraphic();
    return;
  }
  if (m_txtDownload != nullptr) m_txtDownload->SetText(Localized("Retry"));
  const int internal = m_nativeBridge->GetFreeDiskSpace(false);
  const int external = m_nativeBridge->GetFreeDiskSpace(true);
  // A reading of -1 does not count as low. One low storage is enough to report a full disk, and
  // then the network is not checked.
  auto low = [](int space) { return space < kLowDiskSpace && space != -1; };
  if (low(internal) || low(external)) {
    LogEvent(AnalyticsEvents::TrackDownloadNoSpace);
    Toast(Localized("DiskFull"));
    return;
  }
  // The error text is captured by value, because the answer may come after the caller's string is
  // gone.
  m_nativeBridge->IsInternetRecheable(*this, [this, error](bool reachable) {
    if (reachable) {
      LogEvent(AnalyticsEvents::TrackDownloadError);
      // The cause goes where the language puts it ("Error: {0}").
      std::string message = Localized("DownloadFailed", "Error: {0}");
      // "Error: {0}" with the cause "timeout" becomes "Error: timeout". A translation without the
      // placeholder gets the cause appended after a space, so it is not lost.
      if (const auto at = message.find("{0}"); at != std::string::npos) {
        message.replace(at, 3, error);
      } else {
        message += " " + error;
      }
      Toast(message);
      GetWorld().GetLog().Error(error);
    } else {
      LogEvent(AnalyticsEvents::TrackDownloadNoConnection);
      Toast(Localized("NoInternetConnection"));
    }
  });
}

void SongTrackScript::Toast(const std::string& text) {
  m_nativeBridge->ShowToast(text);
}

void SongTrackScript::LogEvent(const char* name) {
  if (m_analyticsManager != nullptr) m_analyticsManager->LogCustomEvent(name);
}

}  // namespace sqg
