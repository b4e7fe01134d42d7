/*
 * Runs the ad loading screen with no ad to show and follows it by frame count, at 60 frames a
 * second. The controller takes its request from the container and names the next screen to the
 * bound flow, which here only notes it. Because no scene change follows, the loading widget stays
 * alive and its bar can still be read after the request.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "screens/loading/LoadingITTController.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

// Records the screens asked for instead of loading them.
class RecordingFlow : public SceneFlowManager {
 public:
  std::vector<std::string> requests;
  void ChangeScene(const std::string& to) override { requests.push_back(to); }
};

TEST(LoadingITTControllerTest, WithoutAnAdGoesOnAfterTwoSecondsWhileTheBarCycles) {
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().StartCapture();
  world.GetLog().SetQuiet(true);
  // The flow and the request are bound by reference, so they are declared before the project
  // context and outlive it.
  RecordingFlow flow;
  LoadingITTRequest request{nullptr, "ClassicMusicSelection"};
  di::ProjectContext project(world);
  project.Container().Bind<SceneFlowManager>().FromInstance(flow);
  project.Container().Bind<LoadingITTRequest>().FromInstance(request);
  project.AddInstaller<testing::StandInServicesInstaller>();
  project.Install();
  world.Scenes().RegisterScene("LoadingITT", [](Scene& s) {
    s.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
    LoadingPrefabController::Template().Build(s.CreateGameObject("LoadingPrefab"));
    s.CreateGameObject("Controller").AddComponent<LoadingITTController>();
  });
  world.Scenes().LoadSceneAsync("LoadingITT");
  world.Step(60);
  auto* widget = world.FindObjectOfType<LoadingPrefabController>();
  ASSERT_NE(widget, nullptr);
  EXPECT_NEAR(widget->GetProgressValue(), 1.0f, 0.1f);
  EXPECT_TRUE(flow.requests.empty());
  // 130 frames are about 2.17 s, just past the two-second wait, and exactly one request must have
  // been made by then.
  world.Step(70);
  EXPECT_EQ(flow.requests, std::vector<std::string>{"ClassicMusicSelection"});
  EXPECT_TRUE(world.GetLog().HasCaptured("Itt null, moving to next scene"));
  // The bar restarts every three seconds.
  world.Step(60 * 2);
  // At 250 frames, about 4.17 s, a bar restarted at three seconds stands near 1.17; one that ran
  // on would be well above the bound.
  EXPECT_LT(widget->GetProgressValue(), 1.5f);
}

}  // namespace
}  // namespace sqg
