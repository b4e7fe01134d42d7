#pragma once

#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/TestingController.hpp"

namespace sqg {

// Keeps its object only in testing mode; its button hides it.
class ShowGameObjectOnTestBuild : public BaseComponent {
 public:
  void onClick() { GetGameObject().SetActive(false); }

 protected:
  void Awake() override { GetGameObject().SetActive(m_testingController->IsTestingMode()); }
};

}  // namespace sqg
