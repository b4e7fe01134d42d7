// sqguitar shot: renders one frame offscreen with the software renderer and
// writes it as a PNG, for checking how screens look without a display.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/Commands.hpp"
#include "app/wiring/ScreenShots.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scene/PlaySceneShot.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg::cli {

namespace {

struct ShotOptions {
  std::string out;
  std::string size = "540x960";
  std::string scene = "GameScene";
  std::string chart;
  float at = 2.0f;
  // Empty when --speed is not given; the play settings then keep their own slider value.
  std::optional<float> speed;
  int skin = 0;
  std::string lang = "en";
  bool special = false;
  bool paused = false;
  std::string texts;  // JSON file listing every visible text
};

// Ends the command by throwing, so callers need no return after it. The code travels inside the
// exception to the handler around the parser.
[[noreturn]] void ShotFailed(const std::string& message, int code = 1) {
  std::cerr << "shot: " << message << '\n';
  throw CLI::RuntimeError(code);
}

// The trailing %c detects leftover text: "540x960" converts two items and passes, "540x960p"
// converts three and "540" only one, so both fail. Each side must lie in 1..8192.
std::pair<int, int> ParseSize(const std::string& text) {
  int w = 0;
  int h = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8192 ||
      h > 8192) {
    ShotFailed("--size must look like 540x960");
  }
  return {w, h};
}

// The real play scene with its HUD, played by auto-play up to track time
// `at`, and what its canvases show.
ScreenContents RenderPlayScene(const ShotOptions& options, SdlRenderDevice& device,
                               render::RenderQueue& queue, render::TextureCache& textures) {
  PlaySceneShot::Options shot;
  // Without --chart the shot's chart field is left as PlaySceneShot::Options initialises it.
  if (!options.chart.empty()) {
    const ChartLoader loader;
    shot.chart = std::make_shared<TrackLevelVersion>(loader.LoadFile(options.chart));
  }
  shot.at = options.at;
  shot.settings.skin = options.skin;
  if (options.speed) {
    // The game sets the note speed through the player's slider: the slider
    // position whose speed is the one asked for.
    const Configurator config(ConfigLoader::LoadShipped());
    shot.settings.speedSlider = config.CurveSpeed().TimeOfValue(*options.speed);
  }
  shot.forceSpecialMode = options.special;
  shot.paused = options.paused;
  shot.attachPlayer = [](GameScene& scene) { AutoPlayController::AttachTo(scene); };
  // The shot holds only a pointer to this local object, so it has to outlive the Render call
  // below. The language is chosen before rendering, because the texts are read from the scene as
  // it is drawn.
  LocalizationManager localization(
      LocalizationManager::ReadLanguageFiles(Paths().ContentPath() / "localization"));
  localization.SetLanguage(options.lang);
  shot.localization = &localization;
  // The two hooks share this value: beforeDraw stores the counts, and afterDraw hands them to
  // ScreenShots::Read together with the drawn world. Both hooks refer to locals of this function,
  // so they must not be called after it returns.
  ScreenShots::DrawCounts before;
  ScreenContents contents;
  shot.beforeDraw = [&before](World&, ui::EventSystem& events) {
    before = ScreenShots::Counts(events);
  };
  shot.afterDraw = [&](World& world, ui::EventSystem& events) {
    contents = ScreenShots::Read(world, events, Consts::Scenes::GameScene, before);
  };
  PlaySceneShot::Render(shot, device, queue, textures);
  return contents;
}

// GameScene is written first and then skipped in the loop, so it appears once even if the screen
// list contains it. Widgets is added by hand because RunShot builds it itself, without
// ScreenShots.
std::string SceneNames() {
  std::string names = "GameScene, Widgets";
  for (const auto& screen : ScreenShots::Screens()) {
    if (screen != Consts::Scenes::GameScene) names += ", " + screen;
  }
  return names;
}

// Fills the canvas with sample widgets at fixed places, with no game data behind them. The toggles
// are given the address of the caller's group, so the caller keeps the group alive until drawing
// is done.
void BuildWidgetGallery(ui::Canvas& canvas, ui::ToggleGroup& group) {
  auto& root = canvas.Root();
  auto& bg = root.AddChild<ui::Image>("Background");
  bg.rect = ui::RectTransform::Stretch();
  bg.look = ui::Image::Look::Plain;
  bg.color = {24, 26, 40, 255};
  auto& title = root.AddChild<ui::Text>("Title", "<b>Настройки</b> · Settings");
  title.rect = ui::RectTransform::At({0.5f, 0.08f}, {1000.0f, 120.0f});
  title.fontSize = 72.0f;
  const char* labels[] = {"Effects", "Vibration", "<color=#7FD1FF>Skin</color>"};
  for (int i = 0; i < 3; ++i) {
    auto& toggle = root.AddChild<ui::Toggle>(std::string("Toggle") + std::to_string(i));
    // The rows are a tenth of the height apart: the three toggles sit at 0.22, 0.32 and 0.42.
    toggle.rect =
        ui::RectTransform::At({0.5f, 0.22f + 0.1f * static_cast<float>(i)}, {800.0f, 130.0f});
    toggle.SetGroup(&group);
    // Only the first toggle starts switched on, which fits a group where one choice holds. The
    // state is set without notifying, as is the slider's value below.
    toggle.SetIsOnWithoutNotify(i == 0);
    auto& label = toggle.AddChild<ui::Text>("Label", labels[i]);
    label.rect = ui::RectTransform::Stretch(30.0f);
    label.align = render::TextRenderer::Align::Left;
  }
  auto& slider = root.AddChild<ui::Slider>("NoteSpeed");
  slider.rect = ui::RectTransform::At({0.5f, 0.56f}, {800.0f, 40.0f});
  slider.SetValueWithoutNotify(0.6f);
  auto& play = root.AddChild<ui::Button>("btnPlay");
  play.rect = ui::RectTransform::At({0.5f, 0.65f}, {600.0f, 160.0f});
  play.color = {60, 170, 90, 255};
  auto& label = play.AddChild<ui::Text>("Label", "<b>PLAY</b>");
  label.rect = ui::RectTransform::Stretch();
  label.fontSize = 80.0f;
  auto& field = root.AddChild<ui::InputField>("Search");
  field.rect = ui::RectTransform::At({0.5f, 0.73f}, {800.0f, 110.0f});
  field.placeholder = "Search songs…";
  // A list scrolled part way, so that its clipping shows.
  auto& list = root.AddChild<ui::ScrollView>("Songs");
  list.rect = ui::RectTransform::At({0.5f, 0.95f}, {800.0f, 300.0f});
  list.color = {40, 44, 64, 255};
  list.look = ui::Image::Look::Panel;
  // Six rows of 120 make the content 720 high in a view of 300, which leaves 420 to scroll.
  // Changing the number of rows means changing this factor and the loop bound together.
  list.Content().rect.sizeDelta.y = 6 * 120.0f;
  for (int i = 0; i < 6; ++i) {
    auto& row = list.Content().AddChild<ui::Button>("Song" + std::to_string(i));
    // A row spans the content's width less 20 and is 100 high, offset by 120 * i + 10. Row 0
    // starts at 10 and row 5 at 610, so the last one ends at 710, inside the 720 of the content,
    // with gaps of 20 between rows.
    row.rect = {{0.0f, 0.0f},
                {1.0f, 0.0f},
                {0.5f, 0.0f},
                {0.0f, 120.0f * static_cast<float>(i) + 10.0f},
                {-20.0f, 100.0f}};
    row.color = i % 2 ? render::Color{70, 80, 120, 255} : render::Color{90, 70, 120, 255};
    auto& name = row.AddChild<ui::Text>(
        "Name", "Song " + std::to_string(i + 1) + " — <color=#FFD23F>★★★</color>");
    name.rect = ui::RectTransform::Stretch(20.0f);
    name.align = render::TextRenderer::Align::Left;
  }
  canvas.Layout();
  // Set after the layout pass, once the list and its content have the sizes that a normalized
  // position refers to.
  list.SetVerticalNormalizedPosition(0.6f);
}

nlohmann::json RectJson(const render::RectF& r) {
  return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Every text on screen with its key, its box and whether its lines stay
// inside it; the buttons and the banner strip too, so that a check can tell
// what an ad would cover.
void WriteTexts(const ScreenContents& contents, const std::string& lang, const std::string& file) {
  nlohmann::json out;
  out["scene"] = contents.scene;
  out["lang"] = lang;
  // Created as an array up front, so a screen without labels gives an empty list instead of a
  // missing entry. The buttons get the same treatment.
  out["texts"] = nlohmann::json::array();
  for (const auto& label : contents.labels) {
    // A label with no localization key is written with a null key, which a reader can tell apart
    // from a real key without comparing strings.
    out["texts"].push_back(
        {{"text", label.text},
         {"key", label.key.empty() ? nlohmann::json(nullptr) : nlohmann::json(label.key)},
         {"widget", label.widget},
         {"rect", RectJson(label.box)},
         {"textSize", {{"w", label.size.x}, {"h", label.size.y}}},
         {"fits", label.fits},
         {"scrolled", label.scrolled}});
  }
  out["buttons"] = nlohmann::json::array();
  for (const auto& button : contents.buttons) {
    out["buttons"].push_back({{"widget", button.widget}, {"rect", RectJson(button.box)}});
  }
  // The entry is present in either case: a rectangle when the screen has a banner, null when it
  // has none.
  out["banner"] = contents.hasBanner ? RectJson(contents.banner) : nlohmann::json(nullptr);
  std::ofstream stream(file);
  stream << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // A file that could not be opened is noticed here too, since the failed open leaves the stream
  // in a failed state and the write above does nothing.
  if (!stream) ShotFailed("cannot write " + file);
}

// Checks the options, draws the chosen scene on an offscreen device and saves its pixels. Size and
// skin are checked first, so a bad value ends the command before any device is created.
void RunShot(const ShotOptions& options) {
  const auto [width, height] = ParseSize(options.size);
  // Checked for every scene, although only RenderPlayScene reads the skin.
  if (options.skin < 0 || options.skin > 3) ShotFailed("--skin must be 0..3");
  // Declared before the texture cache and the neck view that refer to the device. Locals are
  // destroyed in reverse order, so the device goes last.
  std::unique_ptr<SdlRenderDevice> device;
  try {
    device = SdlRenderDevice::CreateOffscreen(width, height);
  } catch (const std::exception& e) {
    ShotFailed(e.what());
  }
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  queue.Begin();
  device->Clear(render::Color::Black());
  ui::Canvas canvas;
  canvas.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  ui::ToggleGroup group;
  render::NeckView neck(*device, textures);

  // Tested before ScreenShots::Handles, so this name takes the path that honours the chart, track
  // time, speed and mode options even if the screen list holds it as well.
  if (options.scene == Consts::Scenes::GameScene) {
    ScreenContents contents;
    try {
      contents = RenderPlayScene(options, *device, queue, textures);
    } catch (const std::exception& e) {
      ShotFailed(std::string("cannot play the chart: ") + e.what());
    }
    if (!options.texts.empty()) WriteTexts(contents, options.lang, options.texts);
  } else if (options.scene == "Widgets") {
    // Nothing is read back from the gallery, so --texts writes no file for this scene.
    BuildWidgetGallery(canvas, group);
  } else if (ScreenShots::Handles(options.scene)) {
    try {
      const ScreenContents contents =
          ScreenShots::Render(options.scene, options.lang, *device, queue, textures);
      if (!options.texts.empty()) WriteTexts(contents, options.lang, options.texts);
    } catch (const std::exception& e) {
      ShotFailed(e.what());
    }
  } else {
    ShotFailed("unknown --scene " + options.scene + " (" + SceneNames() + ")");
  }
  // Only the widget gallery adds anything to this canvas. For the other scenes it has no added
  // children, and the steps from here on are shared by all of them.
  canvas.Layout();
  canvas.Draw(queue, *device, textures);
  queue.Flush(*device);
  try {
    // The pixels are read after the flush, because draws still waiting in the queue would be
    // missing from the picture.
    SdlRenderDevice::SavePng(device->ReadPixels(), options.out);
  } catch (const std::exception& e) {
    ShotFailed(e.what());
  }
  std::cout << "wrote " << options.out << " (" << width << "x" << height << ")\n";
}

}  // namespace

void AddShotCommand(CLI::App& root) {
  // Shared with the callback, since parsing writes to these fields after this function has
  // returned.
  auto options = std::make_shared<ShotOptions>();
  CLI::App* cmd = root.add_subcommand("shot", "Render one frame offscreen and write it as a PNG");
  cmd->add_option("--out", options->out, "PNG file to write")->required();
  // capture_default_str copies the field's present value into the help text, so a default changed
  // in ShotOptions shows up there without an edit here.
  cmd->add_option("--size", options->size, "Picture size WxH")->capture_default_str();
  // SceneNames runs while the command is being added, so the screen list is asked for whenever
  // this function is called, even if another command is then chosen.
  cmd->add_option("--scene", options->scene, "Scene to draw: " + SceneNames())
      ->capture_default_str();
  cmd->add_option("--texts", options->texts,
                  "JSON file to write with every visible text of a screen: its key, rectangle and "
                  "whether it fits");
  // This option, like --at, --speed, --skin, --special and --paused, affects only the play scene;
  // other scenes accept it and draw the same picture. A path that does not exist is refused during
  // parsing.
  cmd->add_option("--chart", options->chart, "Chart file whose notes the play scene shows")
      ->check(CLI::ExistingFile);
  cmd->add_option("--at", options->at, "Track time in seconds")->capture_default_str();
  cmd->add_option(
      "--speed", options->speed,
      "Note speed in world units per second (default: the player's default speed slider); "
      "held within the speeds the slider reaches");
  cmd->add_option("--skin", options->skin, "Skin 0..3")->capture_default_str();
  cmd->add_option("--lang", options->lang, "Language code of the texts")->capture_default_str();
  cmd->add_flag("--special", options->special, "Show the play scene in the special mode");
  cmd->add_flag("--paused", options->paused, "Show the play scene with its pause panel open");
  cmd->callback([options] { RunShot(*options); });
}

}  // namespace sqg::cli
