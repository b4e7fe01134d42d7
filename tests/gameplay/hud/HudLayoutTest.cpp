#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/scene/PlaySceneShot.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "screens/autoplay/AutoPlayController.hpp"

namespace sqg {
namespace {

// The demo play, auto-played to `at` and drawn; `inspect` then reads the
// scene as it was drawn.
void RenderAt(float at, const std::function<void(World&)>& inspect) {
  auto device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  PlaySceneShot::Options options;
  options.at = at;
  options.attachPlayer = [](GameScene& scene) { AutoPlayController::AttachTo(scene); };
  options.afterDraw = [&](World& world, ui::EventSystem&) { inspect(world); };
  PlaySceneShot::Render(options, *device, queue, textures);
}

Scene& PlayScene(World& world) {
  Scene* scene = world.Scenes().GetSceneByName("GameScene");
  if (scene == nullptr) throw std::runtime_error("no play scene");
  return *scene;
}

// A tool that draws more over the shot (the command line flushes its own
// canvas) must find the frame in the device and nothing left in the queue that
// names the layers the scene gave back when it ended.
TEST(HudLayoutTest, AShotStaysDrawnWhenTheQueueIsFlushedAgain) {
  auto device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  PlaySceneShot::Options options;
  options.at = 2.4F;
  PlaySceneShot::Render(options, *device, queue, textures);
  const render::Image drawn = device->ReadPixels();
  queue.Flush(*device);
  EXPECT_EQ(render::Image::MeanDifference(drawn, device->ReadPixels()), 0.0);
  // The stage behind the neck is dark, never the white of a lost layer.
  const render::Color stage = drawn.At(135, 150);
  EXPECT_LT(stage.r + stage.g + stage.b, 3 * 160);
}

// The judgement a hit shows and the count-in are read over the stage above the
// neck, never over the notes coming down it.
TEST(HudLayoutTest, JudgementTextsStayAboveTheNecksFarEnd) {
  bool inspected = false;
  RenderAt(3.0F, [&](World& world) {
    Scene& scene = PlayScene(world);
    auto* neck = scene.FindObjectOfType<render::NeckViewComponent>();
    ASSERT_NE(neck, nullptr);
    ASSERT_NE(neck->View(), nullptr);
    UIController& hud = *UIController::Instance;
    ui::Canvas* canvas = nullptr;
    for (auto* candidate : scene.FindObjectsOfType<ui::CanvasComponent>()) {
      if (candidate->GetCanvas().Root().Find("GameHud") == &hud.HudRoot())
        canvas = &candidate->GetCanvas();
    }
    ASSERT_NE(canvas, nullptr);
    const float farEnd =
        canvas
            ->ScreenToCanvas(neck->View()->Camera().ToScreen({0.0F, render::NeckView::kFarY, 0.0F}))
            .y;
    ASSERT_GT(farEnd, 400.0F);  // the neck starts below the top bar and the life meter
    EXPECT_TRUE(hud.ComboText().IsActiveInHierarchy());  // a hit was just graded
    for (const char* name : {"Combo", "ComboCount", "HitTiming", "Countdown"}) {
      const render::RectF rect = hud.HudRoot().Find(name)->WorldRect();
      EXPECT_LE(rect.y + rect.h, farEnd) << name;
      EXPECT_GT(rect.y, 230.0F) << name << " is under the life meter";
    }
    inspected = true;
  });
  EXPECT_TRUE(inspected);
}

// Charging, the bar shows the stars played; once the mode is on it shows the
// time the mode has left, draining to its end, and the score shows its multiplier.
TEST(HudLayoutTest, SpecialBarDrainsWithTheModesTimeLeft) {
  std::vector<float> fills;
  for (float at : {3.0F, 4.0F, 6.5F}) {
    RenderAt(at, [&](World& world) {
      GameSceneHost* host = PlayScene(world).FindObjectOfType<GameSceneHost>();
      ASSERT_NE(host, nullptr);
      const SpecialModeController& special = host->Scene().SpecialMode();
      const ui::Image& bar = UIController::Instance->SpecialBar();
      EXPECT_TRUE(bar.IsActiveInHierarchy());
      const ui::Text& multiplier = UIController::Instance->MultiplierText();
      EXPECT_EQ(multiplier.IsActiveSelf(), special.InSpecialMode());
      if (special.InSpecialMode()) {
        EXPECT_FLOAT_EQ(bar.fillAmount, special.ShareLeft());
        EXPECT_EQ(multiplier.GetText(), "x2");  // the shipped configuration's
      } else {
        EXPECT_LT(bar.fillAmount, 1.0F);
      }
      fills.push_back(bar.fillAmount);
    });
  }
  ASSERT_EQ(fills.size(), 3U);
  EXPECT_GT(fills[1], fills[0]);  // the mode started: the whole bar, draining from there
  EXPECT_GT(fills[1], 0.9F);
  EXPECT_LT(fills[2], fills[1] - 0.2F);
}

}  // namespace
}  // namespace sqg
