#pragma once

#include <string>

namespace sqg {

class IAdsImplementation;
class INativeBridge;
class ISaveData;

// Shows a rewarded video for `coins` free coins; once it has been watched the
// coins are added and a toast says so (`confirmation`). The reward may come
// after the screen that offered it has gone, so only the save and the bridge,
// which live for the whole run, are held until then.
void ShowFreeCoinsVideo(IAdsImplementation& ads, ISaveData& save, INativeBridge& bridge, int coins,
                        std::string confirmation, const std::string& placement);

}  // namespace sqg
