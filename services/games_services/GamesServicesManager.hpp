#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/wiring/BaseObject.hpp"

namespace sqg {

class AsyncManager;
class GamesServicesClient;
class IAnalyticsManager;
class ISongDataBase;
class Paths;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// Sign-in, achievements and the leaderboard; the start-up component
// "SocialManager", loaded once the first sign-in has answered.
//
//   Container().BindInterfacesAndSelfTo<GamesServicesManager>().AsSingle().NonLazy();
// The client is taken from the container when bound, else a local store in
// the persistent data folder whose screens are drawn through the bound
// render::DrawRegistry and ui::EventSystem. Failed reports show the toast "Try again later"
// through the toast sink (SetToast) or, without one, the log.
class GamesServicesManager : public BaseObject, public IAsyncComponent, public di::IInitializable {
 public:
  static constexpr const char* COMPONENT_NAME = "SocialManager";
  static constexpr const char* kTryAgainLater = "Try again later";
  using ToastSink = std::function<void(const std::string&)>;

  GamesServicesManager();
  ~GamesServicesManager() override;
  GamesServicesManager(const GamesServicesManager&) = delete;
  GamesServicesManager& operator=(const GamesServicesManager&) = delete;

  void Construct(AsyncManager& asyncManager);
  void ConstructServices(IAnalyticsManager* analyticsManager, ISongDataBase* songsDB, Paths* paths,
                         GamesServicesClient* client, World* world, render::DrawRegistry* drawables,
                         ui::EventSystem* events);
  using Injections = di::Inject<&BaseObject::Construct, &GamesServicesManager::Construct,
                                &GamesServicesManager::ConstructServices>;
  using Interfaces = di::InterfaceList<IAsyncComponent, di::IInitializable>;

  void Initialize() override;

  void Login();
  void Login(std::function<void(bool success, const std::string& message)> callback);
  void UnlockAchievement(const std::string& achievementId);
  void UnlockRookie();
  void UnlockStreetMusician();
  void UnlockRockStar();
  void UnlockHumanMetronome();
  void UnlockStarPlayer();
  void CheckAchievements();
  void SendScoreToLeaderboard();
  // Open the achievements and leaderboard screens of the client.
  void ShowAchievements();
  void ShowLeaderboard();

  bool LoggedIn() const { return m_loggedIn; }
  Event<bool>& OnLoggedIn() { return m_onLoggedIn; }
  void SetToast(ToastSink toast) { m_toast = std::move(toast); }
  GamesServicesClient* Client() const { return m_client; }

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

 private:
  void OnReportAnswered(bool success);
  void SetLoggedIn(bool result);

  IAsyncManager* m_asyncManager = nullptr;
  IAnalyticsManager* m_analyticsManager = nullptr;
  ISongDataBase* m_songsDB = nullptr;
  std::unique_ptr<GamesServicesClient> m_ownClient;
  GamesServicesClient* m_client = nullptr;
  ToastSink m_toast;
  bool m_isLoaded = false;
  bool m_loggedIn = false;
  Signal<IAsyncComponent&> m_onLoaded;
  Signal<bool> m_onLoggedIn;
};

}  // namespace sqg
