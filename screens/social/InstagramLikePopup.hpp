#pragma once

namespace sqg {

class InstagramLikePopupController;
class Scene;

// Adds the follow popup to a screen (the menu): it decides whether to show
// itself when the menu starts.
class InstagramLikePopup {
 public:
  static InstagramLikePopupController& Build(Scene& scene);
};

}  // namespace sqg
