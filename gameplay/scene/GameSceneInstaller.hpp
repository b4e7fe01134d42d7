#pragma once

#include <array>

#include "engine/core/Prefab.hpp"
#include "engine/di/Installer.hpp"

namespace sqg {

namespace di {
class DiContainer;
}

class BaseMastil;
class ButtonControllerScript;
class FretsSpawner;
class GameEngine;
class GameInputChecker;
class GameObject;
class GameUIInput;
class MusicPlayer;
class PlayFlowController;
class UIController;

// The play scene's installer. Its fields are the scene's objects and
// templates, set by the scene builder; it binds, in order:
// 1. the scene instances (engine, HUD, input checker, fret buttons, and the
//    other scene components: neck, frets, fret input, play flow), and the
//    music player: the run's one when the game keeps one, else the scene's;
// 2. the special mode, the notes spawner and the combo and score containers,
//    single plain services made at once;
// 3. three pools of note objects, each made from its template under the
//    notes container: normal (50), large (15), connected (50), handed to the
//    spawner in that order;
// 4. when its template is set, a factory of the coin-doubling button
//    (CoinsX2ActivatorController::Factory) from coinsX2ActivatorPrefab;
// 5. when its template is set, the factory of the continue offer
//    (ContinuePopupBaseController::Factory, products IContinuePopupController):
//    copies of continuePopupRewarded, the offer for a video, under the HUD's
//    object;
// then the scene view GameScene. Without a template (a tool or test runs the
// scene alone) its factory is not bound, and a factory bound by a parent
// container, if any, is used. coinsIndicatorPrefab and continuePopupCoins are
// not used by the binding. It reads the chart, the configuration and the
// player's settings from bindings made before it (SessionData, IGameConfig,
// PlaySettings).
class GameSceneInstaller : public di::Installer {
 public:
  static constexpr std::array<std::size_t, 3> kPoolSizes{50, 15, 50};

  void InstallBindings() override;

  GameEngine* gameEngine = nullptr;
  UIController* uiController = nullptr;
  GameInputChecker* gameInputChecker = nullptr;
  std::array<ButtonControllerScript*, 3> buttons{};
  GameObject* notesContainer = nullptr;
  Prefab noteNormalPrefab;
  Prefab noteLargePrefab;
  Prefab noteConnectedPrefab;
  // The offers' templates, set by the scene's extensions.
  Prefab coinsIndicatorPrefab;
  Prefab coinsX2ActivatorPrefab;
  Prefab continuePopupCoins;
  Prefab continuePopupRewarded;
  // The other scene components the play is made of.
  BaseMastil* mastil = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  FretsSpawner* fretsSpawner = nullptr;
  GameUIInput* gameUIInput = nullptr;
  PlayFlowController* playFlow = nullptr;

 private:
  void BindMusicPlayer(di::DiContainer& container);
  void BindOfferFactories(di::DiContainer& container);
};

}  // namespace sqg
