#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "songs/local/IMP3FileHandler.hpp"

namespace sqg {

class ISoundFxController;
namespace ui {
class Button;
}

// Runs a local-song action when its button is pressed (while enabled): the song list's
// refresh button carries a search, its add button a file pick. The button
// sound plays first. Listeners hear the action's end (the song list refreshes
// itself then).
class MP3FileHandlerComponent : public Component {
 public:
  // `button` may be null (the action then runs only through ClickExecuteAction).
  MP3FileHandlerComponent(std::unique_ptr<IMP3FileHandler> action, ui::Button* button)
      : m_action(std::move(action)), m_button(button) {}

  void Construct(LocalSongDataBase& localSongDataBase, ISoundFxController& sfxController,
                 INativeBridge& nativeBridge, PlaylistManager& playlistManager,
                 AsyncProcessor& asyncProcessor);
  using Injections = di::Inject<&MP3FileHandlerComponent::Construct>;

  void ClickExecuteAction();
  // Empty without an action.
  Subscription AddOnCompleteListener(std::function<void(const MP3HandlerOutcome&)> onComplete);

  IMP3FileHandler* Action() const { return m_action.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<IMP3FileHandler> m_action;
  ui::Button* m_button;
  LocalSongDataBase* m_localSongDataBase = nullptr;
  ISoundFxController* m_sfxController = nullptr;
  INativeBridge* m_nativeBridge = nullptr;
  PlaylistManager* m_playlistManager = nullptr;
  AsyncProcessor* m_asyncProcessor = nullptr;
};

}  // namespace sqg
