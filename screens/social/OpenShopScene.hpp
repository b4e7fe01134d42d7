#pragma once

#include "screens/social/BaseOpenScene.hpp"

namespace sqg::Actions::Buttons {

// Opens the store screen.
class OpenShopScene final : public BaseOpenScene {
 public:
  OpenShopScene() : BaseOpenScene("Store") {}
};

}  // namespace sqg::Actions::Buttons
