#pragma once

#include "framework/wiring/BaseComponent.hpp"
#include "screens/social/ActionButtonComponent.hpp"
#include "screens/social/IActionButton.hpp"

namespace sqg {
class IAdsImplementation;
}

namespace sqg::Actions::Buttons {

// Opens the ads network's test tool: a developers' aid.
class OpenMediationTestSuite final : public IActionButton {
 public:
  explicit OpenMediationTestSuite(IAdsImplementation* ads) : m_ads(ads) {}
  void Execute(IBaseObject& context) override;

 private:
  IAdsImplementation* m_ads;
};

// A button for it, shown only in testing mode (launch extra "testing").
class OpenMediationTestSuiteComponent final : public ActionButtonComponent {
 public:
  void ConstructAds(IAdsImplementation* ads);
  using Injections =
      di::Inject<&BaseComponent::Construct, &OpenMediationTestSuiteComponent::ConstructAds>;

 protected:
  void Start() override;
};

}  // namespace sqg::Actions::Buttons
