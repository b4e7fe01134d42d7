#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/UiInputRouter.hpp"

namespace sqg::ui {
namespace {

// A headless world whose injected pointer event reaches a button through the
// engine's input queue, and whose canvas is drawn only while its object is active.
TEST(CanvasComponent, HeadlessPointerReachesAButtonAndDisablingStopsDrawing) {
  render::DrawRegistry drawables;
  EventSystem events;
  auto platform = std::make_unique<HeadlessPlatform>(60.0);
  HeadlessPlatform& headless = *platform;
  World world(std::move(platform));
  world.Scenes().CreateScene("GameScene");
  UiInputRouter router(world.GetInput(), events, 1920.0f);

  GameObject& object = world.CreateGameObject("Hud");
  object.SetActive(false);
  auto& canvas = object.AddComponent<CanvasComponent>();
  canvas.Construct(&drawables, &events);
  auto& button = canvas.GetCanvas().Root().AddChild<Button>("btnPause");
  button.rect = RectTransform::At({0.5f, 0.5f}, {200.0f, 200.0f});
  canvas.GetCanvas().Layout();
  int clicks = 0;
  const Subscription clickWatch = button.OnClick().Subscribe([&] { ++clicks; });
  object.SetActive(true);
  EXPECT_TRUE(drawables.Contains(&canvas));

  // Canvas centre in the engine's y-up screen space of a 1080 x 1920 picture.
  headless.PushEvent(PointerEvent{0, {540.0f, 960.0f}, PointerPhase::Down});
  world.Step(1);
  headless.PushEvent(PointerEvent{0, {540.0f, 960.0f}, PointerPhase::Up});
  world.Step(1);
  EXPECT_EQ(clicks, 1);

  object.SetActive(false);
  EXPECT_FALSE(drawables.Contains(&canvas));
  headless.PushEvent(PointerEvent{0, {540.0f, 960.0f}, PointerPhase::Down});
  world.Step(1);
  EXPECT_FALSE(button.IsPressed());
}

}  // namespace
}  // namespace sqg::ui
