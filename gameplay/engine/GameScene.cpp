#include "gameplay/engine/GameScene.hpp"

#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteConnected.hpp"
#include "gameplay/notes/NoteLarge.hpp"
#include "gameplay/notes/NoteNormal.hpp"
#include "gameplay/notes/NotePool.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/ComboCountContainer.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

GameScene::GameScene(const IGameConfig& config, SessionData& session, GameSceneSettings settings) {
  m_musicPlayer = std::make_unique<MusicPlayer>(m_time, settings.musicOutput);
  m_musicPlayer->Construct(config);

  // Scene components bound to their instances.
  m_gameEngine = std::make_unique<GameEngine>(config, session, m_time, m_mastil);
  m_gameInputChecker = std::make_unique<GameInputChecker>(config, m_time);
  for (int i = 0; i < 3; ++i) m_buttons[static_cast<std::size_t>(i)] = std::make_unique<ButtonControllerScript>(i);

  // Single services, made at once.
  m_specialModeController = std::make_unique<SpecialModeController>(config, session, m_time);
  m_notesSpawner = std::make_unique<NotesSpawner>(config);
  m_comboCountContainer = std::make_unique<ComboCountContainer>(config);
  m_scoreCountContainer = std::make_unique<ScoreCountContainer>(config);

  m_gameEngine->Construct(*m_specialModeController, *m_notesSpawner, *m_comboCountContainer,
                          *m_scoreCountContainer, *m_musicPlayer);
  m_gameEngine->Awake(settings.speedSlider);
  m_gameEngine->SetClassicRewardCoins(settings.classicRewardCoins);
  m_gameEngine->SetOnLevelStart(settings.onLevelStart);
  m_gameInputChecker->Construct(*m_gameEngine, *m_notesSpawner, *m_musicPlayer);
  m_gameInputChecker->SetLogError(settings.logError);

  // The note pools, in the order the spawner expects.
  NoteServices services;
  services.specialModeController = m_specialModeController.get();
  services.gameEngine = m_gameEngine.get();
  services.notesSpawner = m_notesSpawner.get();
  services.gameInputChecker = m_gameInputChecker.get();
  services.musicPlayer = m_musicPlayer.get();
  services.config = &config;
  services.session = &session;
  services.time = &m_time;
  services.effectsEnabled = settings.effectsEnabled;
  services.vibrate = settings.vibrate;
  services.logError = settings.logError;
  m_pools[0] = std::make_unique<NotePool>([] { return std::make_unique<NoteNormal>(); }, settings.poolSizes[0],
                                          services);
  m_pools[1] = std::make_unique<NotePool>([] { return std::make_unique<NoteLarge>(); }, settings.poolSizes[1],
                                          services);
  m_pools[2] = std::make_unique<NotePool>([] { return std::make_unique<NoteConnected>(); },
                                          settings.poolSizes[2], services);
  m_notesSpawner->Construct(session, {m_pools[0].get(), m_pools[1].get(), m_pools[2].get()});
  m_notesSpawner->SetLogError(settings.logError);

  m_gameUIInput = std::make_unique<GameUIInput>();
  m_gameUIInput->Construct(*m_gameInputChecker, *m_musicPlayer, *m_gameEngine,
                           {m_buttons[0].get(), m_buttons[1].get(), m_buttons[2].get()});

  m_fretsSpawner = std::make_unique<FretsSpawner>(settings.fretOffsetToCreate, settings.fretOffsetToDestroy);
  m_fretsSpawner->Construct(*m_gameEngine, *m_musicPlayer);

  m_flow = std::make_unique<PlayFlowController>(*m_gameEngine, m_time, settings.flowTiming);
}

GameScene::~GameScene() {
  // Note objects go first: they hold subscriptions on the services below.
  for (auto& pool : m_pools) pool.reset();
  m_musicPlayer->Stop();
}

void GameScene::Begin() {
  m_gameInputChecker->Start();
  m_flow->Start();
}

void GameScene::RunFrame(double deltaSeconds) {
  m_time.BeginFrame(deltaSeconds);
  m_musicPlayer->Update();
  m_gameEngine->Update();
  m_notesSpawner->UpdateNotes(static_cast<float>(m_time.DeltaTime()));
  m_fretsSpawner->Update();
  m_flow->Update();
  for (auto& listener : m_updateListeners) listener();
  m_gameInputChecker->LateUpdate();
}

}  // namespace sqg
