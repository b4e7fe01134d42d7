/*
 * Opens the social pages by passing addresses from m_links to the World. Construct has to run
 * first, because it sets the World and tries to replace the default links. Liking chooses between
 * the app and web address; following always uses the web address.
 */
#include "screens/social/FacebookManager.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/wiring/Consts.hpp"
#include "services/analytics/AnalyticsEvents.hpp"
#include "services/analytics/IAnalyticsManager.hpp"

namespace sqg {

void FacebookManager::Construct(World& world, IAnalyticsManager* analyticsManager, Paths* paths) {
  m_world = &world;
  m_analyticsManager = analyticsManager;
  if (paths == nullptr) return;
  try {
    // When Load throws, the assignment never happens and m_links keeps its previous values.
    m_links = SocialLinks::Load(paths->ContentPath() / "config" / SocialLinks::kFileName);
  } catch (const std::exception& e) {
    world.GetLog().Warning(std::string(e.what()) + "; using the default social links");
  }
}

void FacebookManager::OpenPageToLike() {
  const bool app = m_appIsPresent(m_links.socialAppPackage);
  m_world->OpenURL(app ? m_links.pageToLikeAppUrl : m_links.pageToLikeWebUrl);
}

void FacebookManager::FollowInstagram(const std::string& sceneCaller) {
  // A caller not listed here leaves the event null: nothing is logged, but the page still opens.
  const char* event = nullptr;
  if (sceneCaller == Consts::Scenes::LevelWon) event = AnalyticsEvents::InstagramFollowLvlWon;
  if (sceneCaller == Consts::Scenes::MainMenu) event = AnalyticsEvents::InstagramFollowMenu;
  if (sceneCaller == "InstagramLikePopupController") event = AnalyticsEvents::InstagramPopupFollow;
  if (event != nullptr && m_analyticsManager != nullptr) m_analyticsManager->LogCustomEvent(event);
  m_world->OpenURL(m_links.followWebUrl);
}

}  // namespace sqg
