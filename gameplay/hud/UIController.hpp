#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/Factory.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/hud/CountdownAnimationController.hpp"
#include "gameplay/hud/CustomSlider.hpp"
#include "gameplay/hud/EffectsController.hpp"
#include "gameplay/hud/GameSounds.hpp"
#include "gameplay/hud/RandomSoundPlayer.hpp"
#include "gameplay/hud/StarsBgAnimator.hpp"
#include "gameplay/scoring/ComboController.hpp"

namespace sqg {

class AudioMixer;
class AudioVolumes;
class GameScene;
class IAdsImplementation;
class IAnalyticsManager;
class IContinuePopupController;
class ICoinsX2Activator;
class IRemoteFlags;
class SpecialModeBarController;
namespace ui {
class Button;
class Canvas;
class Image;
class Slider;
class Text;
class Widget;
}  // namespace ui

// What the HUD is given besides its services: the play, the player's
// settings and the sounds.
struct HudSetup {
  GameScene* scene = nullptr;
  SessionData* session = nullptr;
  int skin = 0;
  bool effectsEnabled = true;
  bool hitTimingMarker = false;  // "early"/"late" under graded hits that are not perfect
  bool hitSounds = false;        // a tick on every hit, a miss sound on every miss
  GameSounds sounds;
};

// The HUD of the play scene: score, progress, life meter, combo and miss
// banner, special-mode bar, count-in, pause panel and the side lights and
// flames. It runs the play from the player's side on top of the scene's
// play flow (which keeps the timing): pause and resume with a count-in,
// restart, the continue offer, and leaving for "LevelWon", "GameOver" or the
// song list.
class UIController : public BaseComponent {
 public:
  static constexpr const char* kMenuScene = Consts::Scenes::ClassicMusicSelection;
  static constexpr const char* kLevelWonScene = Consts::Scenes::LevelWon;
  static constexpr const char* kGameOverScene = Consts::Scenes::GameOver;

  // The HUD of the current play scene; null when none is loaded.
  static UIController* Instance;

  UIController();
  ~UIController() override;

  using CoinsX2ActivatorFactory = di::ContractFactory<ICoinsX2Activator>;
  using ContinuePopupControllerFactory = di::ContractFactory<IContinuePopupController>;

  // The factories are bound where the scene has the offers' templates; without
  // them the HUD plays on with no doubling button and no continue offer. The
  // online services and the mixer are optional too: a tool runs the play
  // without them (no banner room, nothing logged, no sounds).
  void Construct(CoinsX2ActivatorFactory* coinsX2ActivatorFactory,
                 ContinuePopupControllerFactory* continuePopupControllerFactory,
                 IAnalyticsManager* analyticsManager, IRemoteFlags* remoteConfig,
                 IAdsImplementation* adsImplementation, AudioMixer* audioMixer);
  // The play's sounds are effects: they play at the player's sound volume.
  void ConstructVolumes(AudioVolumes* volumes) { m_volumes = volumes; }
  using Injections = di::Inject<&BaseComponent::Construct, &UIController::Construct,
                                &UIController::ConstructVolumes>;

  // Connects the HUD to its play and builds its widgets on `canvas`.
  void Setup(HudSetup setup, ui::Canvas& canvas);

  virtual void Restart();
  virtual void Pause();
  void GoToMenu();
  // Also called by the coin popups to resume after their offer.
  void StartCountDown(int seconds, bool animateSlider);
  void ChangeToGameOver();
  void btnWinTest_click();

  // Lets go of the play before it is freed.
  void Detach();
  // Per frame after the play's frame: follows the flow and the engine into the widgets.
  void Refresh(float deltaTime);

  // For tests and tools: the widgets and parts by role.
  ui::Text& ScoreText() const { return *txtScoreCounter; }
  ui::Text& ProgressText() const { return *txtProgressCounter; }
  ui::Text& MultiplierText() const { return *m_multiplierText; }
  ui::Text& CountdownText() const { return *m_countdownText; }
  ui::Text& TimingText() const { return *m_timingText; }
  ui::Widget& PausePanel() const { return *pausePanel; }
  ui::Text& ComboText() const { return *m_comboText; }
  ui::Widget& HudRoot() const { return *m_hudRoot; }
  ui::Image& SpecialBar() const { return *m_specialBar; }
  ui::Widget& LowLifeWarning() const { return *m_lowLife; }
  CustomSlider& ManiaSlider() { return maniaSlider; }
  CountdownAnimationController& Countdown() { return countdownAnimation; }
  EffectsController& Effects() { return effectsController; }
  // The offers made through the factories (null without them).
  IContinuePopupController* ContinuePanel() const { return continuePanel; }
  ICoinsX2Activator* CoinsX2Activator() const { return m_coinsX2ActivatorController; }
  const ComboController& Combo() const { return comboController; }
  // Scenes asked for, in order (the last one is being loaded).
  const std::vector<std::string>& SceneRequests() const { return m_sceneRequests; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildWinTestButton(ui::Widget& hud);
  void BuildWidgets(ui::Canvas& canvas);
  void BuildPausePanel(ui::Widget& root);
  void Subscribe();
  void OnGameStart();
  void OnGameEnd(GameEngine::EndGameStates endGameState);
  void OnSpecialModeActivated();
  void OnSpecialModeEnd();
  void OnOutcome(PlayFlowController::Outcome outcome);
  void MakeContinuePanel();
  void FollowContinueOffer();
  void ChangeScene(const std::string& scene);
  void PlaySound(const std::string& name);
  float SoundVolume() const;
  void OnHitTiming(int grade, float offset);
  void OnNoteMissed();
  void RefreshCombo(float deltaTime);
  void RefreshLowLife(float deltaTime);

  GameScene* m_scene = nullptr;
  SessionData* m_session = nullptr;
  GameSounds m_sounds;
  int m_skin = 0;

  ui::Widget* m_hudRoot = nullptr;
  ui::Text* txtScoreCounter = nullptr;
  ui::Text* txtProgressCounter = nullptr;
  ui::Text* m_multiplierText = nullptr;  // "x2" beside the score in the special mode
  ui::Slider* m_lifeBar = nullptr;
  ui::Widget* pausePanel = nullptr;
  ui::Text* m_countdownText = nullptr;
  ui::Text* m_comboText = nullptr;
  ui::Text* m_comboCount = nullptr;
  // The early/late marker and how long it still shows.
  ui::Text* m_timingText = nullptr;
  float m_timingLeft = 0.0F;
  std::string m_earlyWord;
  std::string m_lateWord;
  bool m_timingMarker = false;
  bool m_hitSounds = false;
  bool m_pressMissed = false;  // the miss just counted was an empty press, which has its own sound
  ui::Image* m_specialBar = nullptr;
  ui::Widget* m_specialTrack = nullptr;  // the bar's track, shown while the bar is
  float m_specialPulse = 0.0F;
  ui::Widget* m_lowLife = nullptr;  // the red glow of a nearly empty life meter
  int m_life = 100;
  float m_lowLifeBeat = 0.0F;
  ui::Widget* m_stars = nullptr;

  CustomSlider maniaSlider;
  CountdownAnimationController countdownAnimation;
  ComboController comboController;
  std::unique_ptr<SpecialModeBarController> m_specialModeBar;
  EffectsController effectsController;
  RandomSoundPlayer missSounds;
  StarsBgAnimator m_starsBg;
  render::Animator m_comboAnimator;
  int m_comboShown = 0;
  std::array<std::string, 3> m_gradeWords{"PERFECT", "GOOD", "BAD"};
  std::string m_missWord = "MISS";

  IContinuePopupController* continuePanel = nullptr;
  CoinsX2ActivatorFactory* m_coinsX2ActivatorFactory = nullptr;
  ICoinsX2Activator* m_coinsX2ActivatorController = nullptr;
  ContinuePopupControllerFactory* m_continuePopupControllerFactory = nullptr;
  IAnalyticsManager* m_analyticsManager = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  AudioMixer* m_audioMixer = nullptr;
  AudioVolumes* m_volumes = nullptr;

  bool m_animateSlider = true;
  bool m_continueShown = false;
  bool hack = false;
  bool m_left = false;
  PlayFlowController::Outcome m_outcome = PlayFlowController::Outcome::None;
  std::vector<std::string> m_sceneRequests;
  std::vector<Subscription> m_subscriptions;  // to the play; last, so it ends first
};

}  // namespace sqg
