#include "gameplay/hud/UIController.hpp"

#include "framework/wiring/TestingController.hpp"
#include "gameplay/hud/GlowImage.hpp"
#include "gameplay/hud/HudController.hpp"
#include "gameplay/hud/ICoinsX2Activator.hpp"
#include "gameplay/hud/IContinuePopupController.hpp"
#include "gameplay/hud/SkinController.hpp"
#include "gameplay/hud/SkinImage.hpp"
#include "gameplay/hud/SkinSlider.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioVolumes.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SkinLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/scoring/SpecialModeBarController.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "services/analytics/IAnalyticsManager.hpp"

namespace sqg {

namespace {

using render::AnimatedProperty;
using ui::RectTransform;

constexpr int kSpecialBarSegments = 4;
constexpr float kTimingMarkerSeconds = 0.45F;
constexpr float kSpecialBarSegmentHeight = 1.0F;
// The banner's labels are narrow enough to stay clear of the coin counter and
// the doubling button on the right: a longer word in another language shrinks.
constexpr float kBannerWidth = 560.0F;
// At or under this life the sides glow red, beating once a beat.
constexpr int kLowLife = 25;
constexpr float kLowLifeBeatSeconds = 0.8F;
// How fast the special bar pulses while the mode runs (radians per second).
constexpr float kSpecialPulsePerSecond = 12.0F;
// The banner's words: language key and English text.
constexpr std::array<std::pair<const char*, const char*>, 3> kGradeNames{
    std::pair{"ComboPerfect", "PERFECT"}, std::pair{"ComboGood", "GOOD"},
    std::pair{"ComboBad", "BAD"}};
constexpr std::pair<const char*, const char*> kMissName{"ComboMiss", "MISS"};
constexpr std::array<render::Color, 3> kGradeColors{render::Color{0x7C, 0xFF, 0x6B, 0xFF},
                                                    render::Color{0x6B, 0xD5, 0xFF, 0xFF},
                                                    render::Color{0xFF, 0xB3, 0x47, 0xFF}};
constexpr render::Color kMissColor{0xFF, 0x4A, 0x4A, 0xFF};

// A label whose text changes during play (score, progress, combo): plain
// text, so that a new value is only copied, never parsed as markup.
ui::Text& PlainLabel(ui::Widget& parent, const char* name, RectTransform rect, float size,
                     bool bold = false) {
  auto& label = parent.AddChild<ui::Text>(name, "");
  label.richText = false;
  label.bold = bold;
  label.rect = rect;
  label.fontSize = size;
  label.raycastTarget = false;
  return label;
}

ui::Text& Label(ui::Widget& parent, const char* name, const std::string& text, RectTransform rect,
                float size) {
  auto& label = parent.AddChild<ui::Text>(name, text);
  label.rect = rect;
  label.fontSize = size;
  label.raycastTarget = false;
  return label;
}

ui::Button& PanelButton(ui::Widget& parent, const char* name, const std::string& text, float y,
                        render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = RectTransform::At({0.5F, y}, {620.0F, 150.0F});
  button.color = color;
  Label(button, "Label", "<b>" + text + "</b>", RectTransform::Stretch(), 70.0F);
  return button;
}

}  // namespace

UIController* UIController::Instance = nullptr;

UIController::UIController() {
  render::AnimationClip idle("Idle", 0.1F);
  m_comboAnimator.AddClip(std::move(idle));
  render::AnimationClip show("Show", 0.9F, false, "Idle");
  show.Animate(AnimatedProperty::Scale, {{0.0F, 1.5F}, {0.15F, 1.0F}});
  show.Animate(AnimatedProperty::Alpha, {{0.0F, 1.0F}, {0.6F, 1.0F}, {0.9F, 0.0F}});
  m_comboAnimator.AddClip(std::move(show));
  m_comboAnimator.AddTrigger("Show", "Show");
}

UIController::~UIController() {
  if (Instance == this) Instance = nullptr;
}

void UIController::Construct(CoinsX2ActivatorFactory* coinsX2ActivatorFactory,
                             ContinuePopupControllerFactory* continuePopupControllerFactory,
                             IAnalyticsManager* analyticsManager, IRemoteFlags* remoteConfig,
                             IAdsImplementation* adsImplementation, AudioMixer* audioMixer) {
  m_coinsX2ActivatorFactory = coinsX2ActivatorFactory;
  m_continuePopupControllerFactory = continuePopupControllerFactory;
  m_analyticsManager = analyticsManager;
  m_remoteConfig = remoteConfig;
  m_adsImplementation = adsImplementation;
  m_audioMixer = audioMixer;
}

// The doubling button lives as long as the HUD: it is made with it.
void UIController::Awake() {
  Instance = this;
  if (m_coinsX2ActivatorFactory != nullptr)
    m_coinsX2ActivatorController = &m_coinsX2ActivatorFactory->Create();
}

void UIController::Start() {
  MakeContinuePanel();
}

// One offer per play scene, made before the first frame and answered through
// the play flow.
void UIController::MakeContinuePanel() {
  if (m_continuePopupControllerFactory == nullptr || continuePanel != nullptr) return;
  continuePanel = &m_continuePopupControllerFactory->Create();
  continuePanel->OnContinueBuyed([this] {
    if (m_scene == nullptr) return;
    m_animateSlider = false;
    m_scene->Flow().OnContinueBuyed();
    continuePanel->Hide();
  });
  continuePanel->OnContinueEnded([this] {
    if (m_scene == nullptr) return;
    if (m_analyticsManager != nullptr) m_analyticsManager->LogLevelLose();
    Log("OnContinueEnded");
    m_scene->Flow().OnContinueEnded();
  });
}

void UIController::OnDestroy() {
  Detach();
  if (Instance == this) Instance = nullptr;
}

void UIController::Detach() {
  // Also called by the host, before the play it owns goes.
  m_subscriptions.clear();
  m_specialModeBar.reset();
  m_scene = nullptr;
}

void UIController::Setup(HudSetup setup, ui::Canvas& canvas) {
  m_scene = setup.scene;
  m_session = setup.session;
  m_skin = setup.skin;
  m_sounds = std::move(setup.sounds);
  m_timingMarker = setup.hitTimingMarker;
  m_hitSounds = setup.hitSounds;
  effectsController.Construct(&m_scene->SpecialMode(), m_session, setup.effectsEnabled);
  m_specialModeBar = std::make_unique<SpecialModeBarController>(
      m_scene->SpecialMode(), kSpecialBarSegments, kSpecialBarSegmentHeight);
  for (const char* name : {"miss_01", "miss_02", "miss_03"}) {
    if (auto clip = m_sounds.Get(name)) missSounds.audioClips.push_back(std::move(clip));
  }
  BuildWidgets(canvas);
  Subscribe();
}

void UIController::Subscribe() {
  GameEngine& engine = m_scene->Engine();
  SpecialModeController& special = m_scene->SpecialMode();
  m_subscriptions.push_back(engine.OnNoteMiss().Subscribe([this] { OnNoteMissed(); }));
  m_subscriptions.push_back(engine.OnManiaChange().Subscribe([this](int value) {
    m_life = value;
    maniaSlider.SetValue(static_cast<float>(value));
  }));
  m_subscriptions.push_back(engine.OnScoreChange().Subscribe(
      [this](int score) { txtScoreCounter->SetText(std::to_string(score)); }));
  m_subscriptions.push_back(engine.OnGameStart().Subscribe([this] { OnGameStart(); }));
  m_subscriptions.push_back(engine.OnProgressChange().Subscribe(
      [this](int value) { txtProgressCounter->SetText(std::to_string(value) + "%"); }));
  m_subscriptions.push_back(engine.OnShowCombo().Subscribe(
      [this](int value, int type) { comboController.Show(value, type); }));
  m_subscriptions.push_back(
      engine.OnGameEnd().Subscribe([this](GameEngine::EndGameStates state) { OnGameEnd(state); }));
  m_subscriptions.push_back(engine.OnEffectRequested().Subscribe(
      [this](const NoteData& note) { effectsController.ExecuteEffect(note); }));
  m_subscriptions.push_back(engine.OnEffectEndRequested().Subscribe(
      [this](const NoteData& note) { effectsController.StopEffect(note); }));
  m_subscriptions.push_back(m_scene->InputChecker().OnPressdownMiss().Subscribe([this] {
    m_pressMissed = true;
    missSounds.PlayRandom(m_audioMixer, SoundVolume());
  }));
  m_subscriptions.push_back(
      special.OnLastStarNoteTimeReached().Subscribe([this] { m_specialModeBar->Hide(); }));
  m_subscriptions.push_back(
      special.OnSpecialModeActivated().Subscribe([this] { OnSpecialModeActivated(); }));
  m_subscriptions.push_back(special.OnSpecialModeEnd().Subscribe([this] { OnSpecialModeEnd(); }));
  m_subscriptions.push_back(engine.OnHitTiming().Subscribe(
      [this](int grade, float offset) { OnHitTiming(grade, offset); }));
}

void UIController::BuildWidgets(ui::Canvas& canvas) {
  const render::SkinLibrary::Palette palette = render::SkinLibrary::PaletteOf(m_skin);
  auto& root = canvas.Root();
  auto& hud = root.AddChild<ui::Widget>("GameHud");
  hud.rect = RectTransform::Stretch();
  hud.raycastTarget = false;
  m_hudRoot = &hud;

  // Stars twinkling over the stage, above the far end of the neck.
  auto& stars = hud.AddChild<ui::Widget>("StarsBg");
  stars.rect = {{0.0F, 0.0F}, {1.0F, 0.0F}, {0.5F, 0.0F}, {0.0F, 240.0F}, {0.0F, 360.0F}};
  stars.raycastTarget = false;
  for (int i = 0; i < 14; ++i) {
    auto& star = stars.AddChild<ui::Image>("Star" + std::to_string(i));
    const float x = 0.04F + 0.068F * static_cast<float>(i);
    const float y = 0.15F + 0.7F * static_cast<float>((i * 7) % 5) / 4.0F;
    const float size = 8.0F + static_cast<float>((i * 5) % 3) * 5.0F;
    star.rect = RectTransform::At({x, y}, {size, size});
    star.color = render::Color{255, 250, 220, 200};
    star.raycastTarget = false;
  }
  m_stars = &stars;

  // A red glow down both sides that beats while the life meter is nearly empty.
  auto& lowLife = hud.AddChild<ui::Widget>("LowLife");
  lowLife.rect = RectTransform::Stretch();
  lowLife.raycastTarget = false;
  for (const auto& [name, edge] :
       {std::pair{"Left", GlowImage::Edge::Left}, std::pair{"Right", GlowImage::Edge::Right}}) {
    auto& glow = lowLife.AddChild<GlowImage>(std::string("LowLife") + name, edge);
    const float x = edge == GlowImage::Edge::Left ? 0.0F : 1.0F;
    glow.rect = {{x, 0.0F}, {x, 1.0F}, {x, 0.5F}, {0.0F, 0.0F}, {220.0F, 0.0F}};
    glow.color = kMissColor;
    glow.raycastTarget = false;
  }
  lowLife.SetActive(false);
  m_lowLife = &lowLife;

  // Side lights and flames of the note effects, dark until asked for: soft
  // glows from the screen's edges that leave the strings readable.
  auto& left = hud.AddChild<GlowImage>("LightLeft", GlowImage::Edge::Left);
  left.rect = {{0.0F, 0.28F}, {0.0F, 0.92F}, {0.0F, 0.5F}, {0.0F, 0.0F}, {170.0F, 0.0F}};
  left.alpha = 0.0F;
  left.raycastTarget = false;
  auto& right = hud.AddChild<GlowImage>("LightRight", GlowImage::Edge::Right);
  right.rect = {{1.0F, 0.28F}, {1.0F, 0.92F}, {1.0F, 0.5F}, {0.0F, 0.0F}, {170.0F, 0.0F}};
  right.alpha = 0.0F;
  right.raycastTarget = false;
  auto& fire = hud.AddChild<GlowImage>("Flames", GlowImage::Edge::Bottom);
  // A warm glow rising from the bottom edge, behind the fret buttons.
  fire.rect = {{0.0F, 1.0F}, {1.0F, 1.0F}, {0.5F, 1.0F}, {}, {0.0F, 300.0F}};
  fire.color = {255, 110, 20, 190};
  fire.alpha = 0.0F;
  fire.raycastTarget = false;
  effectsController.imgLightLeft = &left;
  effectsController.imgLightRight = &right;
  effectsController.imgFire = &fire;

  // The top bar: score, progress and the pause button.
  // The skin's HUD frame (m_ImgGameHud).
  auto& bar = hud.AddChild<SkinImage>("HudBar", SkinController::SpritePath(m_skin, "gameHud"));
  bar.rect = {{0.0F, 0.0F}, {1.0F, 0.0F}, {0.5F, 0.0F}, {}, {0.0F, 170.0F}};
  bar.color = render::Color::White().WithAlpha(0.9F);
  bar.raycastTarget = false;
  txtScoreCounter =
      &PlainLabel(bar, "txtScoreCounter",
                  {{0.0F, 0.0F}, {0.45F, 1.0F}, {0.0F, 0.5F}, {40.0F, 0.0F}, {-40.0F, 0.0F}}, 64.0F,
                  /*bold=*/true);
  txtScoreCounter->SetText("0");
  txtScoreCounter->align = render::TextRenderer::Align::Left;
  // While the special mode is on, its multiplier beside the score.
  m_multiplierText =
      &PlainLabel(bar, "SpecialMultiplier", RectTransform::At({0.43F, 0.5F}, {160.0F, 120.0F}),
                  56.0F, /*bold=*/true);
  m_multiplierText->color = render::Color::Lerp(palette.special, render::Color::White(), 0.45F);
  m_multiplierText->SetActive(false);
  txtProgressCounter = &PlainLabel(bar, "txtProgressCounter",
                                   RectTransform::At({0.62F, 0.5F}, {220.0F, 120.0F}), 56.0F);
  txtProgressCounter->SetText("0%");
  auto& pause = bar.AddChild<ui::Button>("btnPause");
  pause.rect = RectTransform::At({1.0F, 0.5F}, {130.0F, 130.0F}, {-30.0F, 0.0F});
  pause.color = palette.special.WithAlpha(0.9F);
  Label(pause, "Label", "<b>II</b>", RectTransform::Stretch(), 64.0F);
  Keep(pause.OnClick().Subscribe([this] { Pause(); }));

  // The life meter under the bar.
  auto& life =
      hud.AddChild<SkinSlider>("maniaSlider", SkinController::SpritePath(m_skin, "maniaBarRed"));
  life.rect = {{0.08F, 0.0F}, {0.92F, 0.0F}, {0.5F, 0.0F}, {0.0F, 196.0F}, {0.0F, 34.0F}};
  life.interactable = false;
  life.SetValueWithoutNotify(1.0F);
  m_lifeBar = &life;
  maniaSlider.slider = &life;

  // The special mode's charge, up the left edge, in a dim track cut into its
  // segments under a star; while the mode is on it drains with the time left.
  auto& track = hud.AddChild<ui::Image>("SpecialModeTrack");
  track.rect = RectTransform::At({0.0F, 0.45F}, {34.0F, 520.0F}, {40.0F, 0.0F});
  track.color = {14, 10, 30, 170};
  track.look = ui::Image::Look::Plain;
  track.raycastTarget = false;
  auto& special = track.AddChild<ui::Image>("SpecialModeBar");
  special.rect = RectTransform::Stretch();
  special.color = palette.special;
  special.look = ui::Image::Look::Plain;
  special.fillMethod = ui::Image::Fill::Vertical;
  special.fillAmount = 0.0F;
  special.raycastTarget = false;
  for (int i = 1; i < kSpecialBarSegments; ++i) {
    auto& cut = track.AddChild<ui::Image>("SpecialModeCut" + std::to_string(i));
    const float y = static_cast<float>(i) / static_cast<float>(kSpecialBarSegments);
    cut.rect = RectTransform::At({0.5F, y}, {34.0F, 4.0F});
    cut.color = {14, 10, 30, 220};
    cut.look = ui::Image::Look::Plain;
    cut.raycastTarget = false;
  }
  auto& star = track.AddChild<ui::Image>("SpecialModeStar");
  star.rect = RectTransform::At({0.5F, 0.0F}, {64.0F, 64.0F}, {0.0F, -44.0F});
  star.SetIcon(render::Icon::Star);
  star.color = palette.special;
  star.raycastTarget = false;
  m_specialBar = &special;
  m_specialTrack = &track;

  // The combo banner: the grade's name over the count ("MISS" alone on a miss),
  // over the stage above the neck's far end, so it never hides a coming note.
  m_comboText = &PlainLabel(hud, "Combo",
                            RectTransform::At({0.5F, 0.0F}, {kBannerWidth, 90.0F}, {0.0F, 340.0F}),
                            52.0F, /*bold=*/true);
  m_comboCount = &PlainLabel(
      hud, "ComboCount", RectTransform::At({0.5F, 0.0F}, {kBannerWidth, 160.0F}, {0.0F, 390.0F}),
      110.0F, /*bold=*/true);
  // Early or late, under the combo banner, for a moment after each graded hit.
  m_timingText =
      &PlainLabel(hud, "HitTiming",
                  RectTransform::At({0.5F, 0.0F}, {kBannerWidth, 60.0F}, {0.0F, 540.0F}), 46.0F,
                  /*bold=*/true);
  m_timingText->SetActive(false);
  m_earlyWord = Localized("HitEarly", "EARLY");
  m_lateWord = Localized("HitLate", "LATE");
  // The count-in stands where the banner does, above the neck: resuming, the
  // player reads the notes waiting on the neck while it counts.
  m_countdownText =
      &Label(hud, "Countdown", "",
             RectTransform::At({0.5F, 0.0F}, {500.0F, 340.0F}, {0.0F, 250.0F}), 260.0F);
  m_countdownText->SetActive(false);
  countdownAnimation.text = m_countdownText;
  countdownAnimation.m_LifeSlider = &maniaSlider;
  countdownAnimation.m_AudioPerSecond = [this](int number) {
    PlaySound(number > 1 ? "count_tick" : "count_go");
  };

  BuildPausePanel(root);
  // Looked up once: a combo shown during play only copies its word.
  for (std::size_t g = 0; g < kGradeNames.size(); ++g)
    m_gradeWords[g] = Localized(kGradeNames[g].first, kGradeNames[g].second);
  m_missWord = Localized(kMissName.first, kMissName.second);
  if (HudController::Apply(m_adsImplementation, m_remoteConfig, canvas.ReferenceResolution().y, hud,
                           {&stars})) {
    Log("onBannerCreatedEvent hud controller: " + std::to_string(hud.rect.anchoredPosition.y));
  }
  if (TestingController().IsTestingMode()) BuildWinTestButton(hud);
}

// Testing builds only: wins the song at once, to reach the results quickly.
void UIController::BuildWinTestButton(ui::Widget& hud) {
  auto& win = hud.AddChild<ui::Button>("btnWinTest");
  win.rect = RectTransform::At({0.0F, 0.2F}, {200.0F, 110.0F}, {130.0F, 0.0F});
  win.color = {60, 170, 90, 220};
  Label(win, "Label", "<b>WIN</b>", RectTransform::Stretch(), 48.0F);
  Keep(win.OnClick().Subscribe([this] { btnWinTest_click(); }));
}

void UIController::BuildPausePanel(ui::Widget& root) {
  auto& panel = root.AddChild<ui::Image>("PausePanel");
  panel.rect = RectTransform::Stretch();
  panel.color = {8, 8, 20, 200};
  panel.look = ui::Image::Look::Plain;
  // The panel takes every touch: nothing under it is played while paused.
  panel.raycastTarget = true;
  Label(panel, "Title", "<b>" + Localized("Pause", "PAUSE") + "</b>",
        RectTransform::At({0.5F, 0.3F}, {800.0F, 200.0F}), 120.0F);
  Keep(PanelButton(panel, "btnResume", Localized("Resume"), 0.45F, {60, 170, 90, 255})
           .OnClick()
           .Subscribe([this] { Pause(); }));
  Keep(PanelButton(panel, "btnRestart", Localized("Restart"), 0.55F, {70, 110, 200, 255})
           .OnClick()
           .Subscribe([this] { Restart(); }));
  Keep(PanelButton(panel, "btnMenu", Localized("Menu"), 0.65F, {170, 70, 80, 255})
           .OnClick()
           .Subscribe([this] { GoToMenu(); }));
  panel.SetActive(false);
  pausePanel = &panel;
}

void UIController::OnGameStart() {
  maniaSlider.Stop();
  maniaSlider.PrepareForStart();
  maniaSlider.targetValue = 1.0F;
  m_animateSlider = true;
}

void UIController::StartCountDown(int seconds, bool animateSlider) {
  if (m_scene == nullptr) return;
  m_animateSlider = animateSlider;
  maniaSlider.Stop();
  m_scene->Flow().StartCountDown(seconds);
}

void UIController::Pause() {
  if (m_scene == nullptr || m_scene->Engine().ActualState() == GameEngine::GameState::WON) return;
  // While the continue offer is open the back key must not start a count-in
  // into a play with an empty meter: the offer's answer decides.
  if (m_scene->Flow().ContinueOfferShown()) return;
  // Leaving the panel starts a count-in that does not refill the meter.
  if (m_scene->Flow().PausePanelShown()) m_animateSlider = false;
  m_scene->Flow().Pause();
}

void UIController::Restart() {
  if (m_scene == nullptr) return;
  if (m_analyticsManager != nullptr) m_analyticsManager->LogRestartLevel();
  for (int i = 0; i < 3; ++i) m_scene->Button(i).Reset();
  comboController._Reset();
  m_specialModeBar->Hide();
  m_specialModeBar->ResetValues();
  effectsController.Reset();
  m_scene->Flow().Restart();
}

void UIController::GoToMenu() {
  pausePanel->SetActive(false);
  ChangeScene(kMenuScene);
}

void UIController::btnWinTest_click() {
  if (m_scene != nullptr) m_scene->Engine().WIN();
}

void UIController::OnGameEnd(GameEngine::EndGameStates endGameState) {
  switch (endGameState) {
    case GameEngine::EndGameStates::CONTINUE:
      Log("OnContinue");
      break;
    case GameEngine::EndGameStates::LOSE:
      Log("OnLose");
      if (m_analyticsManager != nullptr) m_analyticsManager->LogLevelLose();
      Log("CO_FireLevelLoseAnimation 1");
      break;
    case GameEngine::EndGameStates::WIN:
      Log("OnWin");
      if (m_analyticsManager != nullptr) m_analyticsManager->LogEndLevel();
      break;
  }
}

void UIController::OnSpecialModeActivated() {
  PlaySound("special_mode");
  // The buttons' special look is drawn by the neck from the special mode's state.
}

void UIController::OnSpecialModeEnd() {
  PlaySound("special_mode_end");
  m_specialModeBar->Hide();
}

void UIController::ChangeToGameOver() {
  if (hack) return;
  hack = true;
  ChangeScene(kGameOverScene);
}

void UIController::ChangeScene(const std::string& scene) {
  if (m_left) return;
  m_sceneRequests.push_back(scene);
  if (sqg::SceneFlowManager* flow = SceneFlowManager(); flow != nullptr) {
    flow->ChangeScene(scene);
    m_left = true;
    return;
  }
  SceneManager& scenes = GetWorld().Scenes();
  if (!scenes.IsRegistered(scene)) {
    GetWorld().GetLog().Warning("Scene not registered: " + scene);
    return;
  }
  scenes.LoadScene(scene);
  m_left = true;
}

void UIController::PlaySound(const std::string& name) {
  if (m_audioMixer == nullptr) return;
  if (auto clip = m_sounds.Get(name))
    AudioSource::PlayClipAtPoint(*m_audioMixer, clip, {0.0F, 0.0F, 0.0F}, SoundVolume());
}

float UIController::SoundVolume() const {
  return m_volumes != nullptr ? m_volumes->Sound() : 1.0F;
}

void UIController::OnNoteMissed() {
  comboController.ShowMiss();
  const bool emptyPress = m_pressMissed;
  m_pressMissed = false;
  if (m_hitSounds && !emptyPress &&
      m_scene->Engine().ActualState() == GameEngine::GameState::PLAYING) {
    missSounds.PlayRandom(m_audioMixer, SoundVolume());
  }
}

void UIController::OnHitTiming(int grade, float offset) {
  if (m_hitSounds) PlaySound("hit_tick");
  if (!m_timingMarker || grade <= 0) return;
  const bool early = offset < 0.0F;
  m_timingText->SetText(early ? m_earlyWord : m_lateWord);
  m_timingText->color =
      early ? render::Color{0x6B, 0xD5, 0xFF, 0xFF} : render::Color{0xFF, 0xB3, 0x47, 0xFF};
  m_timingLeft = kTimingMarkerSeconds;
}

void UIController::Update() {
  if (m_scene != nullptr && GetWorld().GetInput().GetKeyDown(KeyCode::Escape)) Pause();
}

void UIController::FollowContinueOffer() {
  PlayFlowController& flow = m_scene->Flow();
  const bool offered = flow.ContinueOfferShown();
  if (offered && !m_continueShown) {
    if (continuePanel != nullptr) {
      continuePanel->Show();
    } else {
      // Nothing can offer the continue here: the offer ends unanswered.
      Log("OnContinueEnded");
      if (m_analyticsManager != nullptr) m_analyticsManager->LogLevelLose();
      flow.OnContinueEnded();
    }
  }
  m_continueShown = flow.ContinueOfferShown();
}

void UIController::OnOutcome(PlayFlowController::Outcome outcome) {
  if (outcome == PlayFlowController::Outcome::LevelWon) {
    ChangeScene(kLevelWonScene);
  } else if (outcome == PlayFlowController::Outcome::GameOver) {
    Log("CO_FireLevelLoseAnimation 2");
    ChangeToGameOver();
  }
}

void UIController::RefreshCombo(float deltaTime) {
  if (comboController.ShowCount() != m_comboShown) {
    m_comboShown = comboController.ShowCount();
    m_comboAnimator.SetTrigger("Show");
    const int grade = comboController.ImageIndex();
    if (grade == ComboController::kMissImage) {
      m_comboText->SetText("");
      m_comboCount->color = kMissColor;
      m_comboCount->SetText(m_missWord);
    } else {
      const auto g = static_cast<std::size_t>(std::clamp(grade, 0, 2));
      m_comboText->color = kGradeColors[g];
      m_comboText->SetText(m_gradeWords[g]);
      m_comboCount->color = render::Color::White();
      m_comboCount->SetText("x" + comboController.Text());
    }
  }
  // The pause panel's title and the count-in take the banner's place: the
  // banner waits under them.
  const PlayFlowController& flow = m_scene->Flow();
  const bool shown = comboController.Visible() && !flow.PausePanelShown() && !flow.CountingDown();
  m_comboText->SetActive(shown);
  m_comboCount->SetActive(shown);
  m_comboAnimator.Update(deltaTime);
  m_comboText->Apply(m_comboAnimator.Values());
  m_comboCount->Apply(m_comboAnimator.Values());
}

void UIController::RefreshLowLife(float deltaTime) {
  const bool low =
      m_life <= kLowLife && m_scene->Engine().ActualState() == GameEngine::GameState::PLAYING;
  m_lowLife->SetActive(low);
  if (!low) {
    m_lowLifeBeat = 0.0F;
    return;
  }
  // A heartbeat: a quick rise, a slow fall, once every beat.
  m_lowLifeBeat = std::fmod(m_lowLifeBeat + deltaTime, kLowLifeBeatSeconds);
  const float phase = m_lowLifeBeat / kLowLifeBeatSeconds;
  const float pulse = phase < 0.15F ? phase / 0.15F : 1.0F - (phase - 0.15F) / 0.85F;
  m_lowLife->alpha = 0.25F + 0.45F * pulse;
}

void UIController::Refresh(float deltaTime) {
  if (m_scene == nullptr) return;
  PlayFlowController& flow = m_scene->Flow();
  FollowContinueOffer();
  // The play stands paused under the continue offer, but the offer alone is
  // shown: the pause panel's words would show through around its card.
  pausePanel->SetActive(flow.PausePanelShown() && !flow.ContinueOfferShown());
  countdownAnimation.SetAnimateSlider(m_animateSlider);
  countdownAnimation.Follow(flow.CountdownNumber());
  countdownAnimation.Update(deltaTime);
  if (flow.CountingDown()) {
    maniaSlider.Stop();
  } else {
    maniaSlider.Continue();
  }
  maniaSlider.Update(deltaTime, static_cast<float>(GetWorld().GetTime().TimeScale()));
  effectsController.Update(deltaTime);
  m_starsBg.Update(m_scene->Engine().ActualState(), deltaTime, m_stars);
  RefreshCombo(deltaTime);
  RefreshLowLife(deltaTime);
  m_timingLeft = std::max(0.0F, m_timingLeft - deltaTime);
  m_timingText->SetActive(m_timingLeft > 0.0F && !flow.PausePanelShown());
  m_timingText->alpha = std::min(1.0F, m_timingLeft / 0.15F);
  float charge = 0.0F;
  for (float h : m_specialModeBar->SegmentHeights()) charge += h;
  const SpecialModeController& specialMode = m_scene->SpecialMode();
  if (specialMode.InSpecialMode()) {
    // The mode's time left, pulsing so that it reads as running out.
    m_specialPulse += deltaTime;
    m_specialBar->fillAmount = specialMode.ShareLeft();
    m_specialBar->alpha = 0.75F + 0.25F * std::cos(m_specialPulse * kSpecialPulsePerSecond);
    if (!m_multiplierText->IsActiveSelf())
      m_multiplierText->SetText("x" + std::to_string(specialMode.ScoreMultiplier()));
    m_multiplierText->SetActive(true);
    m_multiplierText->alpha = m_specialBar->alpha;
  } else {
    m_multiplierText->SetActive(false);
    m_specialPulse = 0.0F;
    m_specialBar->fillAmount = charge / (kSpecialBarSegments * kSpecialBarSegmentHeight);
    m_specialBar->alpha = 1.0F;
  }
  m_specialTrack->SetActive(m_specialModeBar->IsVisible());
  if (flow.GetOutcome() != m_outcome) {
    m_outcome = flow.GetOutcome();
    OnOutcome(m_outcome);
  }
}

}  // namespace sqg
