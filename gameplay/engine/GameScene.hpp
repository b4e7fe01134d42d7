#pragma once

#include <vector>

#include "engine/di/DiContainer.hpp"

namespace sqg {

class BaseMastil;
class ButtonControllerScript;
class ComboCountContainer;
class FretsSpawner;
class GameEngine;
class GameInputChecker;
class GameUIInput;
class MusicPlayer;
class NoteBaseScript;
class NotesSpawner;
class PlayFlowController;
class Scene;
class ScoreCountContainer;
class SpecialModeController;
class Time;
class World;
namespace di {
template <class T>
class MemoryPool;
}

// One place to reach the parts of a loaded play scene "GameScene": its
// components and services as the scene's container holds them. It owns and
// steps nothing: the world's frame driver runs the scene (the frame order is
// in docs/play-scene.md). Tools, tests, the HUD and the neck view read the
// play through it.
class GameScene {
 public:
  using NotePool = di::MemoryPool<NoteBaseScript>;

  void Construct(GameEngine& gameEngine, NotesSpawner& notesSpawner, FretsSpawner& fretsSpawner,
                 GameInputChecker& gameInputChecker, GameUIInput& gameUIInput,
                 std::vector<ButtonControllerScript*> buttons,
                 ComboCountContainer& comboCountContainer, ScoreCountContainer& scoreCountContainer,
                 SpecialModeController& specialModeController, PlayFlowController& flow,
                 std::vector<NotePool*> pools, BaseMastil& mastil, MusicPlayer& musicPlayer,
                 World& world);
  using Injections = di::Inject<&GameScene::Construct>;

  // The world's clock: the play runs on the world's scaled time.
  Time& GetTime();
  // The engine scene the play's objects belong to (tools attach players there).
  Scene& Objects() const;
  World& GetWorld() const { return *m_world; }
  const BaseMastil& Mastil() const { return *m_mastil; }
  MusicPlayer& GetMusicPlayer() { return *m_musicPlayer; }
  GameEngine& Engine() { return *m_gameEngine; }
  NotesSpawner& Spawner() { return *m_notesSpawner; }
  FretsSpawner& Frets() { return *m_fretsSpawner; }
  GameInputChecker& InputChecker() { return *m_gameInputChecker; }
  GameUIInput& UIInput() { return *m_gameUIInput; }
  // By string index.
  ButtonControllerScript& Button(int index) {
    return *m_buttons.at(static_cast<std::size_t>(index));
  }
  ComboCountContainer& Combo() { return *m_comboCountContainer; }
  ScoreCountContainer& Score() { return *m_scoreCountContainer; }
  SpecialModeController& SpecialMode() { return *m_specialModeController; }
  PlayFlowController& Flow() { return *m_flow; }
  // 0 normal, 1 large, 2 connected.
  NotePool& Pool(int kind) { return *m_pools.at(static_cast<std::size_t>(kind)); }

 private:
  GameEngine* m_gameEngine = nullptr;
  NotesSpawner* m_notesSpawner = nullptr;
  FretsSpawner* m_fretsSpawner = nullptr;
  GameInputChecker* m_gameInputChecker = nullptr;
  GameUIInput* m_gameUIInput = nullptr;
  std::vector<ButtonControllerScript*> m_buttons;
  ComboCountContainer* m_comboCountContainer = nullptr;
  ScoreCountContainer* m_scoreCountContainer = nullptr;
  SpecialModeController* m_specialModeController = nullptr;
  PlayFlowController* m_flow = nullptr;
  std::vector<NotePool*> m_pools;
  BaseMastil* m_mastil = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  World* m_world = nullptr;
};

}  // namespace sqg
