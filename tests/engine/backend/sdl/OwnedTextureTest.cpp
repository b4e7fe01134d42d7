#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/OwnedTexture.hpp"
#include "engine/render/RenderQueue.hpp"

namespace sqg {
namespace {

using render::Color;
using render::OwnedTexture;

// A layer given back frees its pixels and its id, which the next texture
// takes; giving back the layer being drawn into sends drawing to the screen.
TEST(OwnedTexture, GivesItsTextureBackToTheDevice) {
  auto device = SdlRenderDevice::CreateOffscreen(64, 64);
  const std::size_t bytes = device->LiveTextureBytes();
  int id = 0;
  {
    OwnedTexture layer(*device, device->CreateRenderTarget(32, 32, true));
    id = layer.Id();
    EXPECT_EQ(device->LiveTextureBytes(), bytes + 32 * 32 * 4);
    OwnedTexture moved = std::move(layer);
    EXPECT_EQ(layer.Id(), 0);
    device->SetRenderTarget(moved.Id());
  }
  EXPECT_EQ(device->LiveTextureBytes(), bytes);
  render::RenderQueue queue;
  queue.Begin();
  queue.AddRect(0, 0, {0.0f, 0.0f, 64.0f, 64.0f}, Color{200, 10, 10, 255});
  queue.Flush(*device);
  EXPECT_EQ(device->ReadPixels().At(5, 5).r, 200);  // drawn on the screen, not the freed layer

  OwnedTexture next(*device, device->CreateRenderTarget(16, 16, false));
  EXPECT_EQ(next.Id(), id);
  next = OwnedTexture(*device, device->CreateRenderTarget(8, 8, false));
  EXPECT_EQ(device->LiveTextureBytes(), bytes + 8 * 8 * 4);
}

// A holder that outlives its device (a screen torn down after the window)
// leaves the gone device alone.
TEST(OwnedTexture, OutlivingItsDeviceIsHarmless) {
  OwnedTexture layer;
  {
    auto device = SdlRenderDevice::CreateOffscreen(64, 64);
    layer = OwnedTexture(*device, device->CreateRenderTarget(32, 32, true));
  }
  layer.Reset();
  EXPECT_EQ(layer.Id(), 0);
}

}  // namespace
}  // namespace sqg
