#include "gameplay/hud/GameSceneHost.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/charts/TrackLevelVersion.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/GameSceneInstaller.hpp"
#include "gameplay/engine/PlaySimulator.hpp"
#include "gameplay/hud/CountdownAnimationController.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"
#include "gameplay/hud/SkinController.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

namespace {

// Music of a chart played without a clip: silence as long as the chart and a
// short tail, so that the song still ends.
std::shared_ptr<const AudioClip> SilenceFor(const TrackLevelVersion& chart) {
  constexpr int kRate = 8000;
  const double seconds = PlaySimulator::ChartEnd(chart) + 2.0;
  const auto samples = static_cast<std::size_t>(std::ceil(seconds * kRate));
  return std::make_shared<AudioClip>("silence", kRate, 1, std::vector<std::int16_t>(samples, 0));
}

// The touch area of a fret button reaches well up the neck: a finger rarely
// lands exactly on the drawn button.
constexpr float kTouchReachUp = 2.5F;
constexpr float kTouchReachDown = 1.0F;

}  // namespace

GameSceneHost::GameSceneHost() = default;

GameSceneHost::~GameSceneHost() = default;

void GameSceneHost::Construct(AudioMixer* audioMixer, Paths* paths) {
  m_audioMixer = audioMixer;
  m_paths = paths;
}

void GameSceneHost::Build(const IGameConfig* sharedConfig, SessionData* sharedSession, PlaySettings settings) {
  if (sharedConfig == nullptr) m_ownConfig = std::make_unique<Configurator>(ConfigLoader::LoadShipped());
  if (sharedSession == nullptr) m_ownSession = std::make_unique<SessionData>();
  const IGameConfig& config = sharedConfig != nullptr ? *sharedConfig : *m_ownConfig;
  SessionData& session = sharedSession != nullptr ? *sharedSession : *m_ownSession;
  SkinController::Load(settings.skin, config, session);
  if (!session.trackLevelVersion) throw std::runtime_error("TrackListInfo or AudioClip is null");
  if (!session.clipSongSelected) session.clipSongSelected = SilenceFor(*session.trackLevelVersion);
  m_settings = settings;
  m_session = &session;
  if (m_audioMixer != nullptr) m_music = std::make_unique<AudioSource>(*m_audioMixer);

  GameSceneSettings sceneSettings;
  sceneSettings.speedSlider = settings.speedSlider;
  sceneSettings.effectsEnabled = settings.effectsEnabled;
  if (session.gameType == GameTypes::Classic && session.trackSelected)
    sceneSettings.classicRewardCoins = session.trackSelected->GetTrackListInfo().rewardCoins;
  sceneSettings.flowTiming.countClipSeconds = CountdownAnimationController::kCountClipSeconds;
  sceneSettings.musicOutput = m_music.get();
  sceneSettings.onLevelStart = m_onLevelStart;
  World& world = GetWorld();
  sceneSettings.logError = [&world](std::string_view message) { world.GetLog().Error(std::string(message)); };
  m_scene = GameSceneInstaller::InstallBindings(config, session, std::move(sceneSettings));
}

void GameSceneHost::Attach(render::NeckViewComponent* neck, ui::CanvasComponent* canvas, UIController* hud) {
  m_neck = neck;
  m_canvas = canvas;
  m_hud = hud;
}

void GameSceneHost::BuildFretAreas() {
  if (m_canvas == nullptr) return;
  auto& root = m_canvas->GetCanvas().Root();
  GameUIInput& input = m_scene->UIInput();
  for (int i = 0; i < 3; ++i) {
    auto& area = root.AddChild<ui::Widget>("FretButton" + std::to_string(i));
    // Until the neck has been drawn: the lower part of the screen, one column per string.
    const float left = static_cast<float>(i) / 3.0F;
    area.rect = {{left, 0.62F}, {left + 1.0F / 3.0F, 1.0F}, {0.5F, 0.5F}, {}, {}};
    area.raycastTarget = true;
    area.PointerDown().Subscribe([&input, i](const ui::PointerEventData&) { input.ButtonPressDown(i); });
    area.PointerUp().Subscribe([&input, i](const ui::PointerEventData&) { input.ButtonPressUp(i); });
    area.PointerEnter().Subscribe([&input, i](const ui::PointerEventData&) { input.ButtonPressEnter(i); });
    area.PointerExit().Subscribe([&input, i](const ui::PointerEventData&) { input.ButtonPressLeave(i); });
    m_fretAreas[static_cast<std::size_t>(i)] = &area;
    m_keyboard.SetButton(i, &area);
  }
}

void GameSceneHost::PlaceFretAreas() {
  if (m_neck == nullptr || m_neck->View() == nullptr || m_canvas == nullptr) return;
  const render::NeckView& view = *m_neck->View();
  const ui::Canvas& canvas = m_canvas->GetCanvas();
  // Neighbouring areas meet halfway between the strings, so no press falls in a gap.
  std::array<render::RectF, 3> rects{};
  for (int i = 0; i < 3; ++i) rects[static_cast<std::size_t>(i)] = view.ButtonScreenRect(i);
  for (std::size_t i = 0; i < 3; ++i) {
    render::RectF r = rects[i];
    const float leftEdge = i == 0 ? r.x - r.w * 0.5F : (rects[i - 1].x + rects[i - 1].w + r.x) * 0.5F;
    const float rightEdge = i == 2 ? r.x + r.w * 1.5F : (r.x + r.w + rects[i + 1].x) * 0.5F;
    r = {leftEdge, r.y - r.h * kTouchReachUp, rightEdge - leftEdge, r.h * (1.0F + kTouchReachUp + kTouchReachDown)};
    m_fretAreas[i]->rect = ui::RectTransform::Covering(canvas.ScreenToCanvas(r));
  }
}

void GameSceneHost::Start() {
  if (!m_scene) return;
  BuildFretAreas();
  if (m_hud != nullptr && m_canvas != nullptr) {
    HudSetup setup;
    setup.scene = m_scene.get();
    setup.session = m_session;
    setup.skin = m_settings.skin;
    setup.effectsEnabled = m_settings.effectsEnabled;
    const std::filesystem::path content = m_paths != nullptr ? m_paths->ContentPath() : std::filesystem::path("content");
    setup.sounds = GameSounds::Load(GameSounds::DefaultFolders(content),
                                    {"count_tick", "count_go", "miss_01", "miss_02", "miss_03", "star_hit",
                                     "special_mode", "special_mode_end"});
    m_hud->Setup(std::move(setup), m_canvas->GetCanvas());
  }
  if (m_neck != nullptr) {
    m_neck->SetSkin(m_settings.skin);
    m_neck->SetColors(m_session->colorParticlesInButtons, m_session->colorParticleSpecialNote);
  }
  if (m_paths != nullptr) {
    m_keyboard.SetBindings(input::KeyBindings::Load(m_paths->PersistentDataPath() / "keys.json"));
  }
  m_keyToken = GetWorld().GetInput().OnKey().Subscribe([this](const KeyEvent& event) { m_keyboard.HandleEvent(event); });
  m_keySubscribed = true;
  m_scene->Begin();
}

void GameSceneHost::Update() {
  if (!m_scene) return;
  const Time& worldTime = GetWorld().GetTime();
  // The play keeps its own clock: it gets the real step and the world's
  // scale, so a paused or slowed world is counted once.
  m_scene->GetTime().SetTimeScale(worldTime.TimeScale());
  m_scene->RunFrame(worldTime.UnscaledDeltaTime());
  if (m_neck != nullptr) NeckFrameBuilder::Capture(*m_scene, m_scene->Engine().UnitsPerSecond(), m_neck->Frame());
  if (m_hud != nullptr) m_hud->Refresh(static_cast<float>(m_scene->GetTime().DeltaTime()));
}

void GameSceneHost::LateUpdate() {
  if (m_scene) PlaceFretAreas();
}

void GameSceneHost::OnDisable() { m_keyboard.ReleaseAll(); }

void GameSceneHost::OnDestroy() {
  if (m_keySubscribed) GetWorld().GetInput().OnKey().Unsubscribe(m_keyToken);
  m_keySubscribed = false;
  if (m_hud != nullptr) m_hud->Detach();
  m_scene.reset();
}

}  // namespace sqg
