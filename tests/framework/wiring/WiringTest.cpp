#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/ComponentExtension.hpp"
#include "framework/wiring/ShowGameObjectOnTestBuild.hpp"
#include "framework/wiring/TestingController.hpp"

namespace sqg {
namespace {

struct Speaker : BaseComponent {
  void Construct(World& w) { world = &w; }
  using Injections = di::Inject<&BaseComponent::Construct, &Speaker::Construct>;
  void Awake() override { Log("awake"); }
  World* world = nullptr;
};

struct ProjectInstaller : di::Installer {
  void InstallBindings() override { Container().BindInterfacesAndSelfTo<TestingController>().AsSingle().NonLazy(); }
};

struct GameRun {
  explicit GameRun(const std::string& testingExtra) {
    LaunchExtras extras;
    if (!testingExtra.empty()) extras.Set("testing", testingExtra);
    world = std::make_unique<World>(std::make_unique<HeadlessPlatform>(10.0), extras);
    world->GetLog().SetQuiet(true);
    world->GetLog().StartCapture();
    project = std::make_unique<di::ProjectContext>(*world);
    project->AddInstaller<ProjectInstaller>();
    project->Install();
    world->Scenes().RegisterScene("Menu", [](Scene& s) {
      s.CreateGameObject("ctx").AddComponent<di::SceneContext>();
      s.CreateGameObject("speaker").AddComponent<Speaker>();
      s.CreateGameObject("debugPanel").AddComponent<ShowGameObjectOnTestBuild>();
    });
    world->Scenes().LoadSceneAsync("Menu");
    world->Step();
  }
  std::unique_ptr<World> world;
  std::unique_ptr<di::ProjectContext> project;
};

struct ModeCase {
  const char* extra;
  bool testing;
};

class TestingMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TestingMode, OnlyTheExactExtraTrueTurnsDevLinesOn) {
  GameRun run(GetParam().extra);
  auto& controller = run.project->Container().Resolve<TestingController>();
  EXPECT_EQ(controller.IsTestingMode(), GetParam().testing);
  const Log& log = run.world->GetLog();
  EXPECT_TRUE(log.HasCaptured("LogcatChecker init"));
  EXPECT_EQ(log.HasCaptured("Estoy en testing!"), GetParam().testing);
  EXPECT_EQ(log.HasCaptured("Dev: awake"), GetParam().testing);

  auto* speaker = run.world->FindObjectOfType<Speaker>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->TestingController(), &controller);
  EXPECT_EQ(speaker->world, run.world.get());
  EXPECT_EQ(speaker->NativeBridge(), nullptr);  // unbound shared services stay empty
  EXPECT_EQ(run.world->FindObjectOfType<ShowGameObjectOnTestBuild>() != nullptr, GetParam().testing);
}

INSTANTIATE_TEST_SUITE_P(Extras, TestingMode,
                         ::testing::Values(ModeCase{"", false}, ModeCase{"true", true}, ModeCase{"True", false},
                                           ModeCase{"false", false}));

TEST(ComponentExtension, WaitTimeCallsBackAfterGameTimeAndCanBeStopped) {
  GameRun run("");
  auto* speaker = run.world->FindObjectOfType<Speaker>();
  int calls = 0;
  ComponentExtension::WaitTimeCoroutine(*speaker, 0.25, [&] { ++calls; });
  const RoutineHandle stopped = ComponentExtension::WaitTimeCoroutine(*speaker, 0.25, [&] { calls += 100; });
  speaker->StopCoroutine(stopped);
  run.world->Step(2);
  EXPECT_EQ(calls, 0);
  run.world->Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sqg
