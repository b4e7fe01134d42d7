/*
 * Connects a button to a local-song action, lending the action the services it needs on each run.
 * Construct must come before the first click, since the service pointers are used unchecked. The
 * click subscription is made in Awake, while listeners subscribe to the action itself.
 */
#include "songs/local/MP3FileHandlerComponent.hpp"

#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg {

void MP3FileHandlerComponent::Construct(LocalSongDataBase& localSongDataBase,
                                        ISoundFxController& sfxController,
                                        INativeBridge& nativeBridge,
                                        PlaylistManager& playlistManager,
                                        AsyncProcessor& asyncProcessor) {
  m_localSongDataBase = &localSongDataBase;
  m_sfxController = &sfxController;
  m_nativeBridge = &nativeBridge;
  m_playlistManager = &playlistManager;
  m_asyncProcessor = &asyncProcessor;
}

void MP3FileHandlerComponent::Awake() {
  if (m_button == nullptr) return;
  Keep(m_button->OnClick().Subscribe([this] {
    // Tested at the time of the click, so disabling the component needs no unsubscribing. A direct
    // call to ClickExecuteAction bypasses this test.
    if (IsActiveAndEnabled()) ClickExecuteAction();
  }));
}

void MP3FileHandlerComponent::ClickExecuteAction() {
  m_sfxController->PlaySoundButton();
  // Without an action the press still makes its sound.
  if (m_action == nullptr) return;
  m_action->Execute(*m_asyncProcessor, *m_localSongDataBase, *m_nativeBridge, *m_playlistManager);
}

Subscription MP3FileHandlerComponent::AddOnCompleteListener(
    std::function<void(const MP3HandlerOutcome&)> onComplete) {
  if (m_action == nullptr) return {};
  return m_action->OnComplete().Subscribe(std::move(onComplete));
}

}  // namespace sqg
