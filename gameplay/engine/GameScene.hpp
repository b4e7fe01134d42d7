#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Time.hpp"
#include "gameplay/engine/BaseMastil.hpp"
#include "gameplay/engine/PlayFlowController.hpp"

namespace sqg {

class AudioSource;
class ButtonControllerScript;
class ComboCountContainer;
class FretsSpawner;
class GameEngine;
class GameInputChecker;
class GameUIInput;
class IGameConfig;
class MusicPlayer;
class NotePool;
class NotesSpawner;
class ScoreCountContainer;
class SessionData;
class SpecialModeController;

// What the play scene is built from besides the configuration and the
// session record.
struct GameSceneSettings {
  // The player's saved speed slider (0..1) and effects setting.
  float speedSlider = 0.5F;
  bool effectsEnabled = true;
  // Coins a won built-in song pays.
  int classicRewardCoins = 0;
  // Fret placement, seconds ahead of and behind the track time.
  float fretOffsetToCreate = 5.0F;
  float fretOffsetToDestroy = 1.0F;
  PlayFlowController::Timing flowTiming{};
  // Initial pool sizes: normal, large, connected.
  std::array<int, 3> poolSizes{50, 15, 50};
  // Optional: the audio output of the music; headless runs leave it null.
  AudioSource* musicOutput = nullptr;
  std::function<void(std::string_view)> logError;
  std::function<void(long long, int)> vibrate;
  // Called when a play starts: the analytics level start, the saved play counter.
  std::function<void()> onLevelStart;
};

// The play scene "GameScene" assembled: the neck, the camera rig, the note
// pools, the spawners, the engine, the input side, the score services and the
// play flow, connected as their installer binds them, with the frame order of
// the scene fixed in RunFrame.
class GameScene {
 public:
  GameScene(const IGameConfig& config, SessionData& session, GameSceneSettings settings);
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // The first frame's start: windows fixed, the play flow started.
  void Begin();
  // One frame of `deltaSeconds`: the clock, the engine (spawning, scrolling,
  // the end of the song), the note objects, the frets, the play flow, the
  // extra per-frame listeners, the delayed destructions, then the after-frame
  // judgement.
  void RunFrame(double deltaSeconds);
  // A per-frame call run after the scene's own updates (auto-play, tools).
  void AddUpdateListener(std::function<void()> listener) { m_updateListeners.push_back(std::move(listener)); }

  Time& GetTime() { return m_time; }
  const BaseMastil& Mastil() const { return m_mastil; }
  MusicPlayer& GetMusicPlayer() { return *m_musicPlayer; }
  GameEngine& Engine() { return *m_gameEngine; }
  NotesSpawner& Spawner() { return *m_notesSpawner; }
  FretsSpawner& Frets() { return *m_fretsSpawner; }
  GameInputChecker& InputChecker() { return *m_gameInputChecker; }
  GameUIInput& UIInput() { return *m_gameUIInput; }
  ButtonControllerScript& Button(int index) { return *m_buttons.at(static_cast<std::size_t>(index)); }
  ComboCountContainer& Combo() { return *m_comboCountContainer; }
  ScoreCountContainer& Score() { return *m_scoreCountContainer; }
  SpecialModeController& SpecialMode() { return *m_specialModeController; }
  PlayFlowController& Flow() { return *m_flow; }
  NotePool& Pool(int kind) { return *m_pools.at(static_cast<std::size_t>(kind)); }

 private:
  friend class GameSceneInstaller;

  Time m_time;
  BaseMastil m_mastil;
  std::unique_ptr<MusicPlayer> m_musicPlayer;
  std::unique_ptr<SpecialModeController> m_specialModeController;
  std::unique_ptr<NotesSpawner> m_notesSpawner;
  std::unique_ptr<ComboCountContainer> m_comboCountContainer;
  std::unique_ptr<ScoreCountContainer> m_scoreCountContainer;
  std::unique_ptr<GameEngine> m_gameEngine;
  std::unique_ptr<GameInputChecker> m_gameInputChecker;
  std::array<std::unique_ptr<ButtonControllerScript>, 3> m_buttons;
  std::unique_ptr<GameUIInput> m_gameUIInput;
  std::array<std::unique_ptr<NotePool>, 3> m_pools;
  std::unique_ptr<FretsSpawner> m_fretsSpawner;
  std::unique_ptr<PlayFlowController> m_flow;
  std::vector<std::function<void()>> m_updateListeners;
};

}  // namespace sqg
