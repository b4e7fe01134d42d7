/*
 * Pairs a stored scene name with the action that switches to it, so that a subclass needs to
 * supply nothing but the name.
 */
#pragma once

#include <string>

#include "screens/social/IActionButton.hpp"

namespace sqg::Actions::Buttons {

// Opens a screen through the scene flow.
class BaseOpenScene : public IActionButton {
 public:
  BaseOpenScene() = default;
  explicit BaseOpenScene(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

  void Execute(IBaseObject& context) override;
  const std::string& SceneName() const { return m_sceneName; }

 protected:
  std::string m_sceneName;
};

}  // namespace sqg::Actions::Buttons
