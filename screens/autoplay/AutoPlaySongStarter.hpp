#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AutoPlayLoaderController;
class Preferences;

// The auto-play tool's hand on the song list: when the loader says the list
// has been open long enough, it does what a player would do with the song
// the loader chose — buys it when it is locked (adding the coins it lacks),
// downloads its music when it is not on the machine, selects it and presses
// Play once the preview has loaded. Lives on the tool's object.
class AutoPlaySongStarter : public BaseComponent {
 public:
  // Real seconds a step (list, download, music, chart) may take before the
  // song counts as failed. Real time, because headless frames run far faster
  // than the worker threads that fetch and decode.
  static constexpr double kStepTimeoutSeconds = 60.0;

  void Construct(Preferences* preferences);
  using Injections = di::Inject<&BaseComponent::Construct, &AutoPlaySongStarter::Construct>;

  // The song could not be started; the text says why.
  Event<const std::string&>& OnFailed() { return m_onFailed; }
  // Coins added so far to unlock songs the tool could not afford.
  int CoinsGranted() const { return m_coinsGranted; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine Co_StartSong();
  void Fail(const std::string& reason);

  Preferences* m_preferences = nullptr;
  AutoPlayLoaderController* m_loader = nullptr;
  Subscription m_playToken;
  int m_coinsGranted = 0;
  Signal<const std::string&> m_onFailed;
};

}  // namespace sqg
