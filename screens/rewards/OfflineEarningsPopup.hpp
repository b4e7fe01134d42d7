#pragma once

namespace sqg {

class OfflineEarningsPopupController;
class Scene;

// Adds the offline-earnings popup to a screen (the menu): it evaluates the
// time away and shows itself when the menu starts.
class OfflineEarningsPopup {
 public:
  static OfflineEarningsPopupController& Build(Scene& scene);
};

}  // namespace sqg
