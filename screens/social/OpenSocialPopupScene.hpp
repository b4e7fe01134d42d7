#pragma once

#include "screens/social/BaseOpenPopupScene.hpp"

namespace sqg::Actions::Buttons {

// Opens the social popup ("SocialPopup").
class OpenSocialPopupScene final : public BaseOpenPopupScene {
 public:
  OpenSocialPopupScene() : BaseOpenPopupScene("SocialPopup", "SocialPopup") {}
};

}  // namespace sqg::Actions::Buttons
