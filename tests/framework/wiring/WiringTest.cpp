/*
 * Boots a headless world with the project's services, loads a small "Menu" scene and checks what
 * the container hands to its components. GameRun does the whole start-up in its constructor, in
 * the order container, scene registration, load and first step, so its tests begin with the scene
 * already awake. The missing-binding test repeats those steps by hand with one installer left out,
 * because there the step itself has to throw. Captured log lines serve as evidence of the testing
 * switch.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/ComponentExtension.hpp"
#include "framework/wiring/ShowGameObjectOnTestBuild.hpp"
#include "framework/wiring/TestingController.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

struct Speaker : BaseComponent {
  // This overload hides the base Construct, so Injections has to name each of the two for both to
  // be injected.
  void Construct(World& w) { world = &w; }
  using Injections = di::Inject<&BaseComponent::Construct, &Speaker::Construct>;
  void Awake() override {
    awoke = true;
    Log("awake");
  }
  World* world = nullptr;
  bool awoke = false;
};

struct ProjectInstaller : di::Installer {
  void InstallBindings() override {
    Container().BindInterfacesAndSelfTo<TestingController>().AsSingle().NonLazy();
  }
};

void RegisterMenu(World& world) {
  world.Scenes().RegisterScene("Menu", [](Scene& s) {
    s.CreateGameObject("ctx").AddComponent<di::SceneContext>();
    s.CreateGameObject("speaker").AddComponent<Speaker>();
    s.CreateGameObject("debugPanel").AddComponent<ShowGameObjectOnTestBuild>();
  });
}

struct GameRun {
  explicit GameRun(const std::string& testingExtra) {
    LaunchExtras extras;
    // An empty string leaves the extra unset, so the "" case covers a launch without it.
    if (!testingExtra.empty()) extras.Set("testing", testingExtra);
    world = std::make_unique<World>(std::make_unique<HeadlessPlatform>(10.0), extras);
    world->GetLog().SetQuiet(true);
    // Capture begins before the install and the load, so that lines logged during either can be
    // asserted.
    world->GetLog().StartCapture();
    project = std::make_unique<di::ProjectContext>(*world);
    project->AddInstaller<ProjectInstaller>();
    project->AddInstaller<testing::StandInServicesInstaller>();
    project->Install();
    RegisterMenu(*world);
    world->Scenes().LoadSceneAsync("Menu");
    // The load is only requested above; this step carries it out, and a resolve failure would
    // surface here.
    world->Step();
  }
  // Declared before `project`, which is built on a reference to it, so it is destroyed after it.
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
  EXPECT_EQ(&speaker->TestingController(), &controller);
  EXPECT_EQ(speaker->world, run.world.get());
  EXPECT_EQ(run.world->FindObjectOfType<ShowGameObjectOnTestBuild>() != nullptr,
            GetParam().testing);
}

INSTANTIATE_TEST_SUITE_P(Extras, TestingMode,
                         ::testing::Values(ModeCase{"", false}, ModeCase{"true", true},
                                           ModeCase{"True", false}, ModeCase{"false", false}));

// A shared service nobody bound stops the scene at load, naming the service
// and the object that needed it, before any of the scene's objects awake.
TEST(SharedServices, AMissingBindingFailsTheSceneAtLoad) {
  World world(std::make_unique<HeadlessPlatform>(10.0));
  world.GetLog().SetQuiet(true);
  di::ProjectContext project(world);
  project.AddInstaller<ProjectInstaller>();  // the testing switch only
  project.Install();
  RegisterMenu(world);
  world.Scenes().LoadSceneAsync("Menu");
  try {
    world.Step();
    FAIL() << "the scene loaded";
  } catch (const di::ResolveError& e) {
    EXPECT_STREQ(e.what(), "Unable to resolve sqg::ISaveData while building speaker");
  }
  auto* speaker = world.FindObjectOfType<Speaker>(true);
  ASSERT_NE(speaker, nullptr);
  EXPECT_FALSE(speaker->awoke);
}

TEST(ComponentExtension, WaitTimeCallsBackAfterGameTimeAndCanBeStopped) {
  GameRun run("");
  auto* speaker = run.world->FindObjectOfType<Speaker>();
  int calls = 0;
  ComponentExtension::WaitTimeCoroutine(*speaker, 0.25, [&] { ++calls; });
  // Adding 100 tells the two callbacks apart: had the stopped one run as well, the total would be
  // 101.
  const RoutineHandle stopped =
      ComponentExtension::WaitTimeCoroutine(*speaker, 0.25, [&] { calls += 100; });
  speaker->StopCoroutine(stopped);
  run.world->Step(2);
  // Two steps of 0.1 s leave the 0.25 s wait open; the third reaches 0.3 s and ends it.
  EXPECT_EQ(calls, 0);
  run.world->Step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sqg
