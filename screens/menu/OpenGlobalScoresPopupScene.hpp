/*
 * Supplies the popup scene's name for both arguments of the base class, which does the opening.
 */
#pragma once

#include "screens/menu/GlobalScoresPopupScene.hpp"
#include "screens/social/BaseOpenPopupScene.hpp"

namespace sqg::Actions::Buttons {

// Opens the global-scores popup ("GlobalScoresPopup").
class OpenGlobalScoresPopupScene final : public BaseOpenPopupScene {
 public:
  OpenGlobalScoresPopupScene()
      : BaseOpenPopupScene(GlobalScoresPopupScene::kName, GlobalScoresPopupScene::kName) {}
};

}  // namespace sqg::Actions::Buttons
