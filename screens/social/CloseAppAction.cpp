/*
 * Plays the button sound, then asks the native bridge to exit, taking both services from the
 * context.
 */
#include "screens/social/CloseAppAction.hpp"

#include "framework/audio/ISoundFxController.hpp"
#include "framework/wiring/IBaseObject.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg::Actions::Buttons {

void CloseAppAction::Execute(IBaseObject& context) {
  context.SfxController().PlaySoundButton();
  context.NativeBridge().onExit();
}

}  // namespace sqg::Actions::Buttons
