#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/NeckViewComponent.hpp"

namespace sqg {
namespace {

// The neck component draws the frame gameplay wrote, through the registry,
// after the world's updates; a note put on a string shows at its place.
TEST(NeckViewComponent, DrawsTheFrameGameplayFilledWhileEnabled) {
  render::DrawRegistry drawables;
  auto device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.Scenes().CreateScene("GameScene");
  GameObject& object = world.CreateGameObject("Neck");
  object.SetActive(false);
  auto& neck = object.AddComponent<render::NeckViewComponent>();
  neck.Construct(&drawables);
  object.SetActive(true);
  world.Step(2);

  auto drawAndSample = [&](render::Vec3 at) {
    queue.Begin();
    device->Clear(render::Color::Black());
    render::DrawContext context{*device, queue, textures};
    drawables.DrawAll(context);
    queue.Flush(*device);
    const render::Vec2 p = neck.View()->Camera().ToScreen(at);
    return device->ReadPixels().At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const render::Vec3 spot{render::NeckView::StringX(2), 6.0f, 0.05f};
  const render::Color empty = drawAndSample(spot);
  neck.Frame().notes.push_back({2, 6.0f});
  const render::Color withNote = drawAndSample(spot);
  EXPECT_NE(empty, withNote);
  // The classic skin's third string is blue.
  EXPECT_GT(withNote.b, withNote.r);

  object.SetActive(false);
  EXPECT_EQ(drawables.Size(), 0u);
}

}  // namespace
}  // namespace sqg
