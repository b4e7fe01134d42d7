/*
 * Runs the timing of a play as three timers that Update counts down: the start delay, the numbers
 * of the count-in and the wait after a loss. Engine events and the player's buttons arm or cancel
 * them, and Update acts when one runs out: it starts the count, calls StartPlay or ends the play.
 * The two waits are off below 0, and a counter of 0 means no count-in.
 */
#include "gameplay/engine/PlayFlowController.hpp"

#include "engine/core/World.hpp"

namespace sqg {

PlayFlowController::PlayFlowController() = default;

PlayFlowController::PlayFlowController(Timing timing) : m_timing(timing) {}

PlayFlowController::~PlayFlowController() = default;

void PlayFlowController::Construct(GameEngine& gameEngine) {
  m_gameEngine = &gameEngine;
}

void PlayFlowController::Start() {
  if (m_gameEngine == nullptr) return;
  // Subscribed before StartGame, so that a start event raised inside that call is not missed.
  Keep(m_gameEngine->OnGameStart().Subscribe([this] { OnGameStart(); }));
  Keep(m_gameEngine->OnGameEnd().Subscribe([this](GameEngine::EndGameStates s) { OnGameEnd(s); }));
  m_gameEngine->StartGame();
}

void PlayFlowController::OnGameStart() {
  m_startDelayLeft = m_timing.startDelaySeconds;
}

void PlayFlowController::Update() {
  if (m_gameEngine == nullptr) return;
  const auto dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
  if (m_startDelayLeft >= 0.0F) {
    m_startDelayLeft -= dt;
    if (m_startDelayLeft <= 0.0F) {
      m_startDelayLeft = -1.0F;
      // With the default timing a number lasts 0.5 × 1.2 = 0.6 s, so play starts about 1.8 s after
      // this.
      StartCountDown(3);
    }
  }
  if (m_counter > 0) {
    m_numberLeft -= dt;
    if (m_numberLeft <= 0.0F) {
      --m_counter;
      if (m_counter > 0) {
        m_numberLeft = NumberSeconds();
      } else {
        m_gameEngine->StartPlay();
        StopCountDown();
      }
    }
  }
  if (m_loseLeft >= 0.0F) {
    // The lose routine waits in real time.
    m_loseLeft -= static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime());
    if (m_loseLeft <= 0.0F) {
      m_loseLeft = -1.0F;
      ChangeToGameOver();
    }
  }
}

void PlayFlowController::StartCountDown(int seconds) {
  m_counter = seconds;
  m_numberLeft = NumberSeconds();
}

void PlayFlowController::StopCountDown() {
  m_counter = 0;
}

// A toggle. Closing the panel does not resume the engine directly: it starts a new count, and
// StartPlay follows at its end.
void PlayFlowController::Pause() {
  if (m_gameEngine->ActualState() == GameEngine::GameState::WON) return;
  if (m_pausePanelShown) {
    m_pausePanelShown = false;
    StartCountDown(3);
    return;
  }
  StopCountDown();
  // A pause during the half-second wait must not start the count-in behind the panel.
  m_startDelayLeft = -1.0F;
  m_gameEngine->Pause();
  m_pausePanelShown = true;
}

void PlayFlowController::Restart() {
  m_pausePanelShown = false;
  m_continueOfferShown = false;
  StopCountDown();
  m_gameEngine->_Reset();
  OnGameStart();
}

void PlayFlowController::OnGameEnd(GameEngine::EndGameStates state) {
  switch (state) {
    case GameEngine::EndGameStates::CONTINUE:
      // With the panel already up, Pause would close it and start a count behind the offer.
      if (!m_pausePanelShown) Pause();
      m_continueOfferShown = true;
      break;
    case GameEngine::EndGameStates::LOSE:
      // A delay of 0 still works: Update takes 0 as armed and ends it on its next run.
      m_loseLeft = m_timing.loseDelaySeconds;
      break;
    case GameEngine::EndGameStates::WIN:
      m_outcome = Outcome::LevelWon;
      break;
  }
}

void PlayFlowController::OnContinueBuyed() {
  if (!m_continueOfferShown) return;
  Pause();
  m_gameEngine->OnContinueBuyed();
  m_continueOfferShown = false;
}

void PlayFlowController::OnContinueEnded() {
  if (!m_continueOfferShown) return;
  m_continueOfferShown = false;
  ChangeToGameOver();
}

void PlayFlowController::ChangeToGameOver() {
  // Only the first call sets the outcome, whether the lose wait or a declined offer gets here
  // first.
  if (hack) return;
  hack = true;
  m_outcome = Outcome::GameOver;
}

}  // namespace sqg
