#pragma once

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/engine/GameEngine.hpp"

namespace sqg {

// The flow of a play from the player's side, without drawing: starts the
// engine, waits half a second, runs the count-in of 3 before play and after
// every pause, toggles the pause panel, restarts, holds the continue offer
// open until it is answered, and says where the play ends (level won or game
// over). A component of the play scene, after the HUD (which shows it and
// subscribes to the engine before this starts the game).
class PlayFlowController : public BaseComponent {
 public:
  enum class Outcome { None, LevelWon, GameOver };

  struct Timing {
    // Length of one number's animation clip; each number lasts 1.2 times it.
    float countClipSeconds = 0.5F;
    float startDelaySeconds = 0.5F;
    float loseDelaySeconds = 2.0F;
  };

  PlayFlowController();
  explicit PlayFlowController(Timing timing);
  ~PlayFlowController() override;

  void Construct(GameEngine& gameEngine);
  using Injections = di::Inject<&BaseComponent::Construct, &PlayFlowController::Construct>;

  // The pause button or the back key.
  void Pause();
  void Restart();
  void StartCountDown(int seconds);
  // Answers to the continue offer.
  void OnContinueBuyed();
  void OnContinueEnded();

  bool PausePanelShown() const { return m_pausePanelShown; }
  bool ContinueOfferShown() const { return m_continueOfferShown; }
  bool CountingDown() const { return m_counter > 0; }
  int CountdownNumber() const { return m_counter; }
  Outcome GetOutcome() const { return m_outcome; }

 protected:
  // Subscribes to the engine and starts the game.
  void Start() override;
  // Per frame: the start delay, the count-in and the lose routine.
  void Update() override;

 private:
  void OnGameStart();
  void OnGameEnd(GameEngine::EndGameStates state);
  void StopCountDown();
  void ChangeToGameOver();
  float NumberSeconds() const { return m_timing.countClipSeconds * 1.2F; }

  GameEngine* m_gameEngine = nullptr;
  Timing m_timing;
  bool m_pausePanelShown = false;
  bool m_continueOfferShown = false;
  float m_startDelayLeft = -1.0F;
  int m_counter = 0;
  float m_numberLeft = 0.0F;
  float m_loseLeft = -1.0F;
  bool hack = false;
  Outcome m_outcome = Outcome::None;
};

}  // namespace sqg
