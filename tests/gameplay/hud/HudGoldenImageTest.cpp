/*
 * Draws the play scene at chosen moments and compares each picture with a stored PNG. Every
 * HudShot in the list at the end becomes one test: RenderHud plays the scene to that moment off
 * screen and reads the pixels back, and the test finds the golden by the shot's name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/scene/PlaySceneShot.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/support/GoldenImage.hpp"

namespace sqg {
namespace {

struct HudShot {
  const char* name;
  int skin;
  float at;
  bool special;
  // Defaulted, so only a paused shot has to give a fifth value.
  bool paused = false;
};

// The real play scene, auto-played to a moment with notes, a hold, a chain
// and the HUD on screen, drawn small by the software renderer.
render::Image RenderHud(const HudShot& shot) {
  auto device = SdlRenderDevice::CreateOffscreen(270, 480);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  // Clearing comes before the scene is drawn and reading the pixels after it, so the picture
  // starts from black and holds this frame alone.
  device->Clear(render::Color::Black());
  PlaySceneShot::Options options;
  options.at = shot.at;
  options.settings.skin = shot.skin;
  options.forceSpecialMode = shot.special;
  options.paused = shot.paused;
  options.attachPlayer = [](GameScene& scene) { AutoPlayController::AttachTo(scene); };
  PlaySceneShot::Render(options, *device, queue, textures);
  return device->ReadPixels();
}

class HudGoldenImage : public ::testing::TestWithParam<HudShot> {};

// After a wanted change: SQG_UPDATE_GOLDEN=1, then look at the pictures.
TEST_P(HudGoldenImage, PlayFrameMatchesTheGoldenWithinTolerance) {
  const HudShot& shot = GetParam();
  const render::Image actual = RenderHud(shot);
  // Built from the source directory, so the goldens are found whatever directory the tests run in.
  const auto golden = std::filesystem::path(build::kSourceDir) / "tests/gameplay/hud/golden" /
                      (std::string(shot.name) + ".png");
  testing::ExpectMatchesGolden(actual, golden);
}

// The name serves as both the test's suffix and the PNG's file name. It must be unique and use
// only letters, digits and underscores, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Frames, HudGoldenImage,
                         ::testing::Values(HudShot{"hud_skin1", 1, 2.4F, false},
                                           HudShot{"hud_skin2_special", 2, 3.0F, true},
                                           HudShot{"hud_skin0_paused", 0, 2.6F, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sqg
