#pragma once

// Do-nothing stand-ins for the shared services that every game component and
// service is injected with, for tests that build one without the framework
// scene. A test binds its own doubles first; the stand-ins fill the rest, so
// no test needs to leave a required service unbound.
#include <memory>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/Installer.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/SharedServices.hpp"
#include "framework/wiring/TestingController.hpp"
#include "gameplay/scene/PlayAloneServices.hpp"

namespace sqg::testing {

// Binds a stand-in for each shared service not bound yet, the shipped
// configuration included: install it after the test's own installers.
class StandInServicesInstaller final : public di::Installer {
 public:
  void InstallBindings() override {
    di::DiContainer& c = Container();
    if (!c.HasBinding<IGameConfig>()) {
      auto& config = c.TargetScene()
                         .CreateGameObject("Configurator")
                         .AddComponent<Configurator>(ConfigLoader::LoadShipped());
      c.QueueForInject(config);
      c.Bind<IGameConfig>().FromInstance(config);
    }
    PlayAloneServices::BindMissing(c);
  }
};

// The stand-ins as objects, for a test that runs an object's Construct itself.
class StandInServices {
 public:
  // The services a test gives itself; the others are the stand-ins.
  struct Given {
    ISaveData* save = nullptr;
    Session* session = nullptr;
    ILocalizationManager* localization = nullptr;
    INativeBridge* bridge = nullptr;
    IGameConfig* config = nullptr;
    ISoundFxController* sfx = nullptr;
    SceneFlowManager* flow = nullptr;
    PopupsManager* popups = nullptr;
  };

  // The components among the stand-ins live in `world`, or in a headless
  // world of their own.
  StandInServices() : StandInServices(OwnWorld(), nullptr) {}
  explicit StandInServices(World& world) : StandInServices(nullptr, &world) {}

  // Runs the shared services' Construct of `object`.
  template <class T>
  T& Give(T& object, const Given& given = {}) {
    object.SharedServices::Construct(
        Or(given.save, m_save), Or(given.session, m_session),
        Or(given.localization, m_localization), Or(given.bridge, m_bridge),
        Or(given.config, static_cast<IGameConfig&>(m_config)), Or(given.sfx, m_sfx), given.flow,
        Or(given.popups, m_popups), m_testing);
    return object;
  }

  Session& StandInSession() { return m_session; }

 private:
  StandInServices(std::unique_ptr<World> own, World* given)
      : m_ownWorld(std::move(own)),
        m_session(In(given).CreateGameObject("StandInSession").AddComponent<Session>()),
        m_popups(In(given).CreateGameObject("StandInPopups").AddComponent<PopupsManager>()),
        m_config(In(given)
                     .CreateGameObject("StandInConfig")
                     .AddComponent<Configurator>(ConfigLoader::LoadShipped())) {}
  static std::unique_ptr<World> OwnWorld() {
    auto world = std::make_unique<World>(std::make_unique<HeadlessPlatform>(60.0));
    world->GetLog().SetQuiet(true);
    world->Scenes().CreateScene("StandIns");
    return world;
  }
  World& In(World* given) const { return given != nullptr ? *given : *m_ownWorld; }
  template <class S, class D>
  static S& Or(S* given, D& standIn) {
    return given != nullptr ? *given : static_cast<S&>(standIn);
  }

  std::unique_ptr<World> m_ownWorld;
  QuietSaveData m_save;
  QuietLocalization m_localization;
  QuietNativeBridge m_bridge;
  QuietSoundFx m_sfx;
  TestingController m_testing;
  Session& m_session;
  PopupsManager& m_popups;
  Configurator& m_config;
};

}  // namespace sqg::testing
