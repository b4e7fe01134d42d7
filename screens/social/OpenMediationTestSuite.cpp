/*
 * Opens the ads test tool from a button that Start shows in testing mode and hides otherwise.
 */
#include "screens/social/OpenMediationTestSuite.hpp"

#include <memory>

#include "engine/ui/Button.hpp"
#include "framework/wiring/TestingController.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg::Actions::Buttons {

void OpenMediationTestSuite::Execute(IBaseObject& context) {
  context.Log("OpenMediationTestSuite");
  if (m_ads != nullptr) m_ads->OpenMediationTestSuite();
}

void OpenMediationTestSuiteComponent::ConstructAds(IAdsImplementation* ads) {
  // The action needs the injected ads service, so it is created here; a null service makes a click
  // log only.
  SetAction(std::make_unique<OpenMediationTestSuite>(ads));
}

void OpenMediationTestSuiteComponent::Start() {
  const bool testing = TestingController().IsTestingMode();
  if (button != nullptr) button->SetActive(testing);
}

}  // namespace sqg::Actions::Buttons
