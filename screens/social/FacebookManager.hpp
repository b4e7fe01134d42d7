#pragma once

#include <functional>
#include <string>

#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/social/IFacebookManager.hpp"
#include "screens/social/SocialLinks.hpp"

namespace sqg {

class IAnalyticsManager;
class Paths;
class World;

// The social links service of the whole run. The page to like opens in the
// social network's own application when it is installed, else on the web;
// on the desktop no such application exists, so the web link opens.
class FacebookManager final : public IFacebookManager, public di::IInitializable {
 public:
  using AppIsPresent = std::function<bool(const std::string& package)>;
  using Interfaces = di::InterfaceList<IFacebookManager, di::IInitializable>;

  // Links come from content/config/social.json when Paths is bound and the
  // file reads; otherwise the built-in defaults apply (with a warning).
  void Construct(World& world, IAnalyticsManager* analyticsManager, Paths* paths);
  using Injections = di::Inject<&FacebookManager::Construct>;
  void Initialize() override {}

  void OpenPageToLike() override;
  void FollowInstagram(const std::string& sceneCaller) override;

  void SetLinks(SocialLinks links) { m_links = std::move(links); }
  const SocialLinks& Links() const { return m_links; }
  // The installed-application check; answers false unless replaced.
  void SetAppIsPresent(AppIsPresent check) { m_appIsPresent = std::move(check); }

 private:
  World* m_world = nullptr;
  IAnalyticsManager* m_analyticsManager = nullptr;
  SocialLinks m_links;
  AppIsPresent m_appIsPresent = [](const std::string&) { return false; };
};

}  // namespace sqg
