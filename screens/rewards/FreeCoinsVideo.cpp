/*
 * Passes a rewarded video two callbacks, an empty one and one that adds the coins and then shows
 * the toast.
 */
#include "screens/rewards/FreeCoinsVideo.hpp"

#include <utility>

#include "framework/save/ISaveData.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

void ShowFreeCoinsVideo(IAdsImplementation& ads, ISaveData& save, INativeBridge& bridge, int coins,
                        std::string confirmation, const std::string& placement) {
  ads.ShowRewardedVideo([] {},
                        [&save, &bridge, coins, confirmation = std::move(confirmation)] {
                          // The amount and text are captured by value, because this function may
                          // have returned before the reward arrives.
                          save.AddCoins(coins);
                          bridge.ShowToast(confirmation);
                        },
                        placement);
}

}  // namespace sqg
