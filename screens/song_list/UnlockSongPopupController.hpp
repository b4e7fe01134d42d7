#pragma once

#include <functional>

#include "framework/popups/PopupController.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class PlaylistTrackData;
namespace ui {
class Text;
}

// Offers a locked song for its price in coins or for a rewarded video. Short
// of coins, the buy button opens the store instead.
class UnlockSongPopupController : public PopupController {
 public:
  using TrackCallback = std::function<void(PlaylistTrackData*)>;
  static constexpr const char* kStoreScene = Consts::Scenes::Store;

  ui::Text* txtSongPrice = nullptr;

  void SetCallBacks(TrackCallback onBuyedClick, TrackCallback onTryFreeClick);
  void Show(PlaylistTrackData& track);
  void SetTrack(PlaylistTrackData* track) { m_trackListInfo = track; }
  void btnUnlock_click();
  void btnTryFree_click();
  PlaylistTrackData* OfferedTrack() const { return m_trackListInfo; }

 private:
  TrackCallback m_onWantsToBuyClick;
  TrackCallback m_onTryFreeClick;
  PlaylistTrackData* m_trackListInfo = nullptr;
};

}  // namespace sqg
