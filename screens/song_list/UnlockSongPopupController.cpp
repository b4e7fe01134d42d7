/*
 * Offers one locked song and turns the player's answer into a callback. Show writes the price,
 * remembers the track and opens the popup, and the button handlers then act on that track. An
 * answer whose callback was not set through SetCallBacks only closes the popup.
 */
#include "screens/song_list/UnlockSongPopupController.hpp"

#include <fmt/format.h>

#include "engine/ui/Text.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void UnlockSongPopupController::SetCallBacks(TrackCallback onBuyedClick,
                                             TrackCallback onTryFreeClick) {
  m_onWantsToBuyClick = std::move(onBuyedClick);
  m_onTryFreeClick = std::move(onTryFreeClick);
}

// Price and track are set before the popup opens, so it does not appear with the previous song's
// offer.
void UnlockSongPopupController::Show(PlaylistTrackData& track) {
  if (txtSongPrice != nullptr)
    txtSongPrice->SetText(fmt::format(fmt::runtime(Localized("BuyForCoins", "Buy {0}")),
                                      track.GetTrackListInfo().price));
  SetTrack(&track);
  PopupController::Show();
}

void UnlockSongPopupController::btnUnlock_click() {
  Hide();
  if (m_trackListInfo == nullptr) return;
  const int coins = m_saveData->GetCoins();
  const int price = m_trackListInfo->GetTrackListInfo().price;
  // Exactly enough coins will do. With 30 coins and a price of 50 the message asks for 20 more and
  // the buy callback is not called.
  if (coins < price) {
    // Say why the store opens: how many coins the song still needs.
    m_nativeBridge->ShowToast(fmt::format(
        fmt::runtime(Localized("NotEnoughCoins", "You need {0} more coins")), price - coins));
    if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(kStoreScene);
    return;
  }
  // No coins are taken here; the callback gets the track and handles the purchase.
  if (m_onWantsToBuyClick) m_onWantsToBuyClick(m_trackListInfo);
}

void UnlockSongPopupController::btnTryFree_click() {
  Hide();
  if (m_onTryFreeClick) m_onTryFreeClick(m_trackListInfo);
}

}  // namespace sqg
