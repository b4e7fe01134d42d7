/*
 * Stores the pointers the scene's container hands over and answers lookups from them. Construct
 * must run before any accessor, since none checks for null.
 */
#include "gameplay/engine/GameScene.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"

namespace sqg {

void GameScene::Construct(GameEngine& gameEngine, NotesSpawner& notesSpawner,
                          FretsSpawner& fretsSpawner, GameInputChecker& gameInputChecker,
                          GameUIInput& gameUIInput, std::vector<ButtonControllerScript*> buttons,
                          ComboCountContainer& comboCountContainer,
                          ScoreCountContainer& scoreCountContainer,
                          SpecialModeController& specialModeController, PlayFlowController& flow,
                          std::vector<NotePool*> pools, BaseMastil& mastil,
                          MusicPlayer& musicPlayer, World& world) {
  m_gameEngine = &gameEngine;
  m_notesSpawner = &notesSpawner;
  m_fretsSpawner = &fretsSpawner;
  m_gameInputChecker = &gameInputChecker;
  m_gameUIInput = &gameUIInput;
  // The two lists are moved in, but the objects they point to still belong to others and must
  // outlive this one.
  m_buttons = std::move(buttons);
  // Button(index) looks up by position, so the order must match the string index: buttons given as
  // 2, 0, 1 become 0, 1, 2. This holds only if the indices run from 0 without gaps or duplicates.
  std::sort(m_buttons.begin(), m_buttons.end(),
            [](const ButtonControllerScript* a, const ButtonControllerScript* b) {
              return a->StringIndex() < b->StringIndex();
            });
  m_comboCountContainer = &comboCountContainer;
  m_scoreCountContainer = &scoreCountContainer;
  m_specialModeController = &specialModeController;
  m_flow = &flow;
  m_pools = std::move(pools);
  m_mastil = &mastil;
  m_musicPlayer = &musicPlayer;
  m_world = &world;
}

Time& GameScene::GetTime() {
  return m_world->GetTime();
}

Scene& GameScene::Objects() const {
  return m_gameEngine->GetGameObject().GetScene();
}

}  // namespace sqg
