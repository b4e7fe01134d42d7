#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "services/consent/sdk/ConsentInformation.hpp"

namespace sqg {
class GameObject;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}
}  // namespace sqg

namespace sqg::consent {

// The consent form of our own: a full-screen card with Accept, Decline and
// Details. The answer is stored in the consent record before the dismissal
// callback runs. Without a screen (no draw registry) the form waits for
// Accept/Decline calls, or answers at once when an automatic answer is set.
class ConsentForm {
 public:
  using DismissedCallback = std::function<void(const std::string& error)>;

  ConsentForm(ConsentInformation information, World* world, render::DrawRegistry* drawables,
              ui::EventSystem* events, ConsentAnswer autoAnswer);
  ~ConsentForm();
  ConsentForm(const ConsentForm&) = delete;
  ConsentForm& operator=(const ConsentForm&) = delete;

  // The player's words for a text key, or the fallback (the English below).
  using Localize = std::function<std::string(const std::string& key, const std::string& fallback)>;
  void SetLocalize(Localize localize) { m_localize = std::move(localize); }

  void Show(DismissedCallback onDismissed);
  bool IsShowing() const { return static_cast<bool>(m_onDismissed); }
  bool DetailsShown() const { return m_detailsShown; }

  // The form's three controls.
  void Accept() { Answer(ConsentAnswer::Accepted); }
  void Decline() { Answer(ConsentAnswer::Declined); }
  void Details();

  static constexpr const char* kTitle = "Your privacy";
  static constexpr const char* kSummary =
      "sqguitar is free because of ads. With your consent our ad partners may use data about this "
      "device to "
      "show ads that suit you. You can change your answer in Settings at any time.";
  static constexpr const char* kDetails =
      "Accept: ads may be personalised and measured with an advertising identifier. Decline: only "
      "non-personalised ads are shown and no identifier is shared. Either way the game stays free.";

 private:
  void Answer(ConsentAnswer answer);
  std::string Text(const char* key, const char* english) const {
    return m_localize ? m_localize(key, english) : std::string(english);
  }
  std::string Body() const;
  Localize m_localize;
  void BuildOverlay();
  void CloseOverlay();

  ConsentInformation m_information;
  World* m_world;
  render::DrawRegistry* m_drawables;
  ui::EventSystem* m_events;
  ConsentAnswer m_autoAnswer;
  DismissedCallback m_onDismissed;
  GameObject* m_overlay = nullptr;
  bool m_detailsShown = false;
  std::vector<Subscription> m_subscriptions;  // to the overlay's buttons
};

}  // namespace sqg::consent
