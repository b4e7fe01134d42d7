#include "screens/social/CloseAppAction.hpp"

#include "framework/wiring/IBaseObject.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg::Actions::Buttons {

void CloseAppAction::Execute(IBaseObject& context) {
  if (auto* sfx = context.SfxController()) sfx->PlaySoundButton();
  if (auto* bridge = context.NativeBridge()) bridge->onExit();
}

}  // namespace sqg::Actions::Buttons
