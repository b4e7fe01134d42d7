/*
 * Connects a play to its screen and input. Awake builds three touch areas whose events go to the
 * scene's input, Start sets up the HUD, the neck's look and the keyboard, and LateUpdate shows
 * each frame and moves the areas onto the drawn buttons. Construct and Attach must come first,
 * since the later steps skip whatever is still null. Touch and keyboard share the same areas, so
 * both take one path into the game.
 */
#include "gameplay/hud/GameSceneHost.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/CountdownAnimationController.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

namespace {

// The touch area of a fret button reaches well up the neck: a finger rarely
// lands exactly on the drawn button.
constexpr float kTouchReachUp = 2.5F;
// Both reaches are multiples of the drawn button's height.
constexpr float kTouchReachDown = 1.0F;

}  // namespace

GameSceneHost::GameSceneHost() = default;

GameSceneHost::~GameSceneHost() = default;

// The settings are copied, so later changes to the caller's object do not reach this play. Scene,
// session and paths are only pointed to and must outlive their use here.
void GameSceneHost::Construct(GameScene& scene, SessionData& session, PlaySettings& settings,
                              Paths* paths) {
  m_scene = &scene;
  m_session = &session;
  m_settings = settings;
  m_paths = paths;
}

// Has to run before Awake, which builds the touch areas only if the canvas is already known.
void GameSceneHost::Attach(render::NeckViewComponent* neck, ui::CanvasComponent* canvas,
                           UIController* hud) {
  m_neck = neck;
  m_canvas = canvas;
  m_hud = hud;
}

void GameSceneHost::BuildFretAreas() {
  if (m_canvas == nullptr) return;
  auto& root = m_canvas->GetCanvas().Root();
  GameUIInput& input = m_scene->UIInput();
  MusicPlayer& music = m_scene->GetMusicPlayer();
  // Every touch is judged at the moment the platform stamped on it.
  auto at = [&music](const ui::PointerEventData& e, auto handle) {
    // Every handler below goes through this wrapper; one that called the input directly would not
    // pass on the event's age.
    music.BeginInput(e.age);
    handle();
    music.EndInput();
  };
  for (int i = 0; i < 3; ++i) {
    auto& area = root.AddChild<ui::Widget>("FretButton" + std::to_string(i));
    // Until the neck has been drawn: the lower part of the screen, one column per string.
    const float left = static_cast<float>(i) / 3.0F;
    // Given as fractions of the canvas: column 1 runs from 0.33 to 0.67 across and from 0.62 to
    // 1.0 down.
    area.rect = {{left, 0.62F}, {left + 1.0F / 3.0F, 1.0F}, {0.5F, 0.5F}, {}, {}};
    area.raycastTarget = true;
    Keep(area.PointerDown().Subscribe([&input, at, i](const ui::PointerEventData& e) {
      at(e, [&] {
        // Only the press tells keys from fingers; release, enter and leave are handled alike for
        // both.
        if (input::KeyboardFretInput::IsKeyboardPointer(e.pointerId)) {
          input.KeyPressDown(i);
        } else {
          input.ButtonPressDown(i);
        }
      });
    }));
    Keep(area.PointerUp().Subscribe([&input, at, i](const ui::PointerEventData& e) {
      at(e, [&] { input.ButtonPressUp(i); });
    }));
    Keep(area.PointerEnter().Subscribe([&input, at, i](const ui::PointerEventData& e) {
      at(e, [&] { input.ButtonPressEnter(i); });
    }));
    Keep(area.PointerExit().Subscribe([&input, at, i](const ui::PointerEventData& e) {
      at(e, [&] { input.ButtonPressLeave(i); });
    }));
    m_fretAreas[static_cast<std::size_t>(i)] = &area;
    // Hands the keyboard the same widget, so a key press arrives at the handlers above and is
    // known by its pointer id.
    m_keyboard.SetButton(i, &area);
  }
}

void GameSceneHost::PlaceFretAreas() {
  // Until a neck view exists, the areas stay in the columns that BuildFretAreas gave them.
  if (m_neck == nullptr || m_neck->View() == nullptr || m_canvas == nullptr) return;
  const render::NeckView& view = *m_neck->View();
  const ui::Canvas& canvas = m_canvas->GetCanvas();
  // Neighbouring areas meet halfway between the strings, so no press falls in a gap.
  std::array<render::RectF, 3> rects{};
  for (int i = 0; i < 3; ++i) rects[static_cast<std::size_t>(i)] = view.ButtonScreenRect(i);
  for (std::size_t i = 0; i < 3; ++i) {
    render::RectF r = rects[i];
    // Buttons at x 100 and 200, each 50 wide, meet at (150 + 200) / 2 = 175, and the second
    // button's left edge works out the same. The outer sides have no neighbour and reach half a
    // button width further, here to 75 on the left.
    const float leftEdge =
        i == 0 ? r.x - r.w * 0.5F : (rects[i - 1].x + rects[i - 1].w + r.x) * 0.5F;
    const float rightEdge = i == 2 ? r.x + r.w * 1.5F : (r.x + r.w + rects[i + 1].x) * 0.5F;
    // A button 40 high at y 500 gets an area from 400 to 580: 2.5 heights above it, its own height
    // and 1 below.
    r = {leftEdge, r.y - r.h * kTouchReachUp, rightEdge - leftEdge,
         r.h * (1.0F + kTouchReachUp + kTouchReachDown)};
    m_fretAreas[i]->rect = ui::RectTransform::Covering(canvas.ScreenToCanvas(r));
  }
}

// The touch areas exist from the scene's load on, below everything the HUD adds later.
void GameSceneHost::Awake() {
  if (m_scene != nullptr) BuildFretAreas();
}

void GameSceneHost::Start() {
  if (m_scene == nullptr) return;
  if (m_hud != nullptr && m_canvas != nullptr) {
    HudSetup setup;
    setup.scene = m_scene;
    setup.session = m_session;
    setup.skin = m_settings.skin;
    setup.effectsEnabled = m_settings.effectsEnabled;
    setup.hitTimingMarker = m_settings.hitTimingMarker;
    setup.hitSounds = m_settings.hitSounds;
    // Without paths, the sounds are looked for in a content folder relative to the working
    // directory.
    const std::filesystem::path content =
        m_paths != nullptr ? m_paths->ContentPath() : std::filesystem::path("content");
    setup.sounds = GameSounds::Load(GameSounds::DefaultFolders(content),
                                    {"count_tick", "count_go", "miss_01", "miss_02", "miss_03",
                                     "star_hit", "hit_tick", "special_mode", "special_mode_end"});
    m_hud->Setup(std::move(setup), m_canvas->GetCanvas());
  }
  if (m_neck != nullptr) {
    m_neck->SetSkin(m_settings.skin);
    m_neck->SetColors(m_session->colorParticlesInButtons, m_session->colorParticleSpecialNote);
  }
  // Without paths no key file is read, and the keyboard keeps the bindings it already has.
  if (m_paths != nullptr) {
    Log& log = GetWorld().GetLog();
    m_keyboard.SetBindings(
        input::KeyBindings::Load(m_paths->PersistentDataPath() / "keys.json",
                                 [&log](const std::string& line) { log.Warning(line); }));
  }
  // Subscribed after the bindings are set, so the first key event already uses them.
  m_keyToken = GetWorld().GetInput().OnKey().Subscribe(
      [this](const KeyEvent& event) { m_keyboard.HandleEvent(event); });
}

// After the input checker's judgement of the frame: what the frame shows.
void GameSceneHost::LateUpdate() {
  if (m_scene == nullptr) return;
  if (m_neck != nullptr)
    m_neckFrames.Capture(*m_scene, m_scene->Engine().UnitsPerSecond(), m_neck->Frame());
  if (m_hud != nullptr) m_hud->Refresh(static_cast<float>(GetWorld().GetTime().DeltaTime()));
  // Repeated every frame, so the areas follow the buttons when the view or the canvas changes
  // size.
  PlaceFretAreas();
}

void GameSceneHost::OnDisable() {
  // Lets go of keys still held, so that no string stays pressed while the component is disabled.
  m_keyboard.ReleaseAll();
}

void GameSceneHost::OnDestroy() {
  // Key events are cut off first, then the HUD is detached, and only then is the scene dropped.
  // The null scene makes IsBuilt false and a late LateUpdate return at once.
  m_keyToken.Reset();
  if (m_hud != nullptr) m_hud->Detach();
  m_scene = nullptr;
}

}  // namespace sqg
