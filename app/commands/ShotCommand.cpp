// sqguitar shot: renders one frame offscreen with the software renderer and
// writes it as a PNG, for checking how screens look without a display.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/commands/Commands.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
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
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "gameplay/charts/ChartLoader.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/engine/PlaySimulator.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "screens/autoplay/AutoPlayController.hpp"

namespace sqg::cli {

namespace {

struct ShotOptions {
  std::string out;
  std::string size = "540x960";
  std::string scene = "GameScene";
  std::string chart;
  float at = 2.0f;
  float speed = 6.0f;
  int skin = 0;
  std::string lang = "en";
  bool special = false;
};

[[noreturn]] void Fail(const std::string& message, int code = 1) {
  std::cerr << "shot: " << message << '\n';
  throw CLI::RuntimeError(code);
}

std::pair<int, int> ParseSize(const std::string& text) {
  int w = 0;
  int h = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8192 ||
      h > 8192) {
    Fail("--size must look like 540x960");
  }
  return {w, h};
}

// What the play scene shows at this frame, read from its note objects and buttons.
render::NeckFrame CaptureFrame(GameScene& scene, float speed) {
  render::NeckFrame frame;
  const float t = scene.GetMusicPlayer().time();
  frame.scroll = t * speed;
  frame.time = t;
  for (int i = 0; i < 3; ++i)
    frame.pressed[static_cast<std::size_t>(i)] = scene.Button(i).IsPressed();
  for (const NoteBaseScript* object : scene.Spawner().NotesUsed()) {
    if (!object->IsActive()) continue;
    const NoteData& data = object->Note();
    const int s = std::clamp(data.stringPos, 0, 2);
    render::NeckFrame::Note note;
    note.stringIndex = s;
    note.y = (data.time - t) * speed;
    note.scale = object->ImageScale();
    note.alpha = object->Alpha();
    note.showImage = object->ImageVisible() && !data.isNode();
    if (data.isStarNote()) note.kind = render::NeckFrame::NoteKind::Star;
    if (data.isLargeNote() && data.duration > 0.0f) {
      note.kind = render::NeckFrame::NoteKind::Hold;
      note.holdLength = data.duration * speed;
      if (object->isTouched && t < data.time + data.duration) {
        // Being held: the trail runs from the button to the hold's end.
        note.holdLength += note.y;
        note.y = 0.0f;
        frame.holding[static_cast<std::size_t>(s)] = true;
      }
    }
    if (data.isStartConnectedNode()) {
      note.kind = render::NeckFrame::NoteKind::ChainHead;
      std::vector<render::Vec3> points{{render::NeckView::StringX(s), note.y, 0.02f}};
      for (const auto& follower : data.GetChildsInOrder()) {
        points.push_back({render::NeckView::StringX(std::clamp(follower->stringPos, 0, 2)),
                          (follower->time - t) * speed, 0.02f});
      }
      note.chainIndex = static_cast<int>(frame.chains.size());
      frame.chains.push_back(std::move(points));
    }
    frame.notes.push_back(note);
  }
  std::sort(frame.notes.begin(), frame.notes.end(),
            [](const auto& a, const auto& b) { return a.y < b.y; });
  return frame;
}

// Plays the chart by auto-play up to track time `at` and takes that frame.
render::NeckFrame FrameFromPlay(const std::string& chartFile, float at, float speed, int& score) {
  Configurator config(ConfigLoader::LoadShipped());
  config.SetInfiniteLife(true);
  const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                            config.NoteNode(), config.NoteStar()});
  auto chart = std::make_shared<TrackLevelVersion>(loader.LoadFile(chartFile));
  PlaySimulator::Options options;
  options.speedSlider = config.SpeedDefault();
  const double end = PlaySimulator::ChartEnd(*chart) + 2.0;
  if (at > end)
    throw std::runtime_error("--at is past the end of the song (" + std::to_string(end) + " s)");
  auto player = std::make_shared<AutoPlayController>();
  std::optional<render::NeckFrame> captured;
  options.attachPlayer = [&](GameScene& scene) {
    player->Construct(scene.Spawner(), scene.Engine(), scene.InputChecker(),
                      scene.GetMusicPlayer());
    player->SetActive(true);
    scene.Engine().OnScoreChange().Subscribe([&score](int value) { score = value; });
    scene.AddUpdateListener([&, player] {
      player->Update();
      if (!captured && scene.GetMusicPlayer().time() >= at) captured = CaptureFrame(scene, speed);
    });
  };
  PlaySimulator::Run(config, chart, options);
  if (!captured) throw std::runtime_error("the play ended before --at");
  return *captured;
}

// A few notes of every kind, for a picture without a chart.
render::NeckFrame DemoFrame(float at) {
  using Kind = render::NeckFrame::NoteKind;
  render::NeckFrame frame;
  frame.scroll = at * 6.0f;
  frame.time = at;
  frame.notes = {{0, 0.0f, Kind::Hold, 5.0f},
                 {1, 2.5f, Kind::Tap},
                 {2, 4.0f, Kind::Star},
                 {1, 6.0f, Kind::Tap},
                 {0, 8.0f, Kind::ChainHead, 0.0f, 1.0f, 1.0f, true, 0},
                 {2, 10.0f, Kind::Tap},
                 {1, 12.5f, Kind::Hold, 3.0f}};
  frame.chains = {{{render::NeckView::StringX(0), 8.0f, 0.02f},
                   {render::NeckView::StringX(1), 9.5f, 0.02f},
                   {render::NeckView::StringX(2), 11.0f, 0.02f}}};
  frame.pressed = {true, false, false};
  frame.holding = {true, false, false};
  return frame;
}

void BuildHud(ui::Canvas& canvas, int skin, int score) {
  auto& root = canvas.Root();
  auto& bar = root.AddChild<ui::Image>("HudBar");
  bar.rect = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 170.0f}};
  bar.color = render::SkinLibrary::PaletteOf(skin).backgroundTop.WithAlpha(0.7f);
  bar.look = ui::Image::Look::Plain;
  auto& scoreLabel =
      bar.AddChild<ui::Text>("txtScoreCounter", "<b>" + std::to_string(score) + "</b>");
  scoreLabel.rect = {{0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {-40.0f, 0.0f}};
  scoreLabel.align = render::TextRenderer::Align::Left;
  scoreLabel.fontSize = 64.0f;
  auto& progress = bar.AddChild<ui::Text>("txtProgressCounter", "42%");
  progress.rect = {{0.5f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {-40.0f, 0.0f}};
  progress.align = render::TextRenderer::Align::Right;
  progress.fontSize = 56.0f;
  auto& life = root.AddChild<ui::Slider>("maniaSlider");
  life.rect = {{0.1f, 0.0f}, {0.9f, 0.0f}, {0.5f, 0.0f}, {0.0f, 200.0f}, {0.0f, 36.0f}};
  life.interactable = false;
  life.fillColor = {230, 60, 50, 255};
  life.SetValueWithoutNotify(0.8f);
  auto& combo =
      root.AddChild<ui::Text>("Combo", "<color=#FFD23F><size=96><b>x4</b></size></color>\nCOMBO");
  combo.rect = ui::RectTransform::At({0.5f, 0.28f}, {600.0f, 260.0f});
  combo.fontSize = 48.0f;
}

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
    toggle.rect =
        ui::RectTransform::At({0.5f, 0.22f + 0.1f * static_cast<float>(i)}, {800.0f, 130.0f});
    toggle.SetGroup(&group);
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
  list.Content().rect.sizeDelta.y = 6 * 120.0f;
  for (int i = 0; i < 6; ++i) {
    auto& row = list.Content().AddChild<ui::Button>("Song" + std::to_string(i));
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
  list.SetVerticalNormalizedPosition(0.6f);
}

void RunShot(const ShotOptions& options) {
  const auto [width, height] = ParseSize(options.size);
  if (options.skin < 0 || options.skin > 3) Fail("--skin must be 0..3");
  std::unique_ptr<SdlRenderDevice> device;
  try {
    device = SdlRenderDevice::CreateOffscreen(width, height);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  queue.Begin();
  device->Clear(render::Color::Black());
  ui::Canvas canvas;
  canvas.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  ui::ToggleGroup group;
  render::NeckView neck(*device, textures);

  if (options.scene == "GameScene") {
    render::NeckFrame frame;
    int score = 12480;
    if (!options.chart.empty()) {
      try {
        score = 0;
        frame = FrameFromPlay(options.chart, options.at, options.speed, score);
      } catch (const std::exception& e) {
        Fail(std::string("cannot play the chart: ") + e.what());
      }
    } else {
      frame = DemoFrame(options.at);
    }
    frame.specialMode = options.special;
    neck.SetSkin(options.skin);
    // A few frames of sparks so that the picture shows them under way.
    for (int i = 0; i < 6; ++i) neck.Update(1.0f / 60.0f, frame);
    neck.Draw(queue, frame);
    BuildHud(canvas, options.skin, score);
  } else if (options.scene == "Widgets") {
    BuildWidgetGallery(canvas, group);
  } else {
    Fail("unknown --scene " + options.scene + " (GameScene or Widgets)");
  }
  canvas.Layout();
  canvas.Draw(queue, *device, textures);
  queue.Flush(*device);
  try {
    SdlRenderDevice::SavePng(device->ReadPixels(), options.out);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  std::cout << "wrote " << options.out << " (" << width << "x" << height << ")\n";
}

}  // namespace

void AddShotCommand(CLI::App& root) {
  auto options = std::make_shared<ShotOptions>();
  CLI::App* cmd = root.add_subcommand("shot", "Render one frame offscreen and write it as a PNG");
  cmd->add_option("--out", options->out, "PNG file to write")->required();
  cmd->add_option("--size", options->size, "Picture size WxH")->capture_default_str();
  cmd->add_option("--scene", options->scene, "Scene to draw: GameScene or Widgets")
      ->capture_default_str();
  cmd->add_option("--chart", options->chart, "Chart file whose notes the play scene shows")
      ->check(CLI::ExistingFile);
  cmd->add_option("--at", options->at, "Track time in seconds")->capture_default_str();
  cmd->add_option("--speed", options->speed, "Note speed in neck units per second")
      ->capture_default_str();
  cmd->add_option("--skin", options->skin, "Skin 0..3")->capture_default_str();
  cmd->add_option("--lang", options->lang,
                  "Language code of the texts (the shot's own texts are fixed for now)")
      ->capture_default_str();
  cmd->add_flag("--special", options->special, "Show the play scene in the special mode");
  cmd->callback([options] { RunShot(*options); });
}

}  // namespace sqg::cli
