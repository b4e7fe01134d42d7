/*
 * Fills the play scene's container from the objects and templates set on the installer.
 * InstallBindings checks and binds the scene instances first, then the services, the note pools,
 * the offer factories and the scene view. A required scene object that is not set stops the
 * installation with an error naming the field.
 */
#include "gameplay/scene/GameSceneInstaller.hpp"

#include <memory>
#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/Factory.hpp"
#include "engine/di/MemoryPool.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/BaseMastil.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/results/CoinsX2ActivatorController.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "gameplay/scoring/ComboCountContainer.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

namespace {

template <class T>
void BindSceneInstance(di::DiContainer& container, T* instance, const char* field) {
  if (instance == nullptr)
    throw std::logic_error(std::string("GameSceneInstaller: ") + field + " is not set");
  container.BindInstance(*instance);
}

}  // namespace

// The run's player when the game keeps one (the song list previewed the song
// on it); the scene's own otherwise (a tool or test runs the scene alone).
void GameSceneInstaller::BindMusicPlayer(di::DiContainer& container) {
  if (MusicPlayer* shared = container.TryResolve<MusicPlayer>()) {
    // The scene's own player is switched off so that it does not run beside the shared one. The
    // comparison keeps the player active when both pointers mean the same object. The shared
    // player is already resolvable, so it is not bound again.
    if (musicPlayer != nullptr && musicPlayer != shared)
      musicPlayer->GetGameObject().SetActive(false);
    return;
  }
  BindSceneInstance(container, musicPlayer, "musicPlayer");
}

void GameSceneInstaller::BindOfferFactories(di::DiContainer& container) {
  if (coinsX2ActivatorPrefab.IsValid()) {
    container.Bind<CoinsX2ActivatorController::Factory>()
        .FromMethod([prefab = coinsX2ActivatorPrefab](di::DiContainer& c) {
          return CoinsX2ActivatorController::Factory::FromPrefab<CoinsX2ActivatorController>(
              c, prefab);
        })
        .AsSingle();
  }
  if (continuePopupRewarded.IsValid()) {
    // The HUD pointer is used without a check here, which relies on InstallBindings having bound
    // uiController earlier and thrown if it was null.
    Transform* hud = &uiController->GetGameObject().GetTransform();
    // Bound under the base popup's factory type, so code that asks for it need not know that the
    // product is the video offer.
    container.Bind<ContinuePopupBaseController::Factory>()
        .FromMethod([prefab = continuePopupRewarded, hud](di::DiContainer& c) {
          return ContinuePopupBaseController::Factory::FromPrefab<ContinuePopupVideoAdController>(
              c, prefab, hud);
        })
        .AsSingle();
  }
}

void GameSceneInstaller::InstallBindings() {
  di::DiContainer& container = Container();

  // 1. The scene's own instances.
  BindSceneInstance(container, gameEngine, "gameEngine");
  BindSceneInstance(container, uiController, "uiController");
  BindSceneInstance(container, gameInputChecker, "gameInputChecker");
  for (ButtonControllerScript* button : buttons) BindSceneInstance(container, button, "buttons");
  BindSceneInstance(container, mastil, "mastil");
  BindMusicPlayer(container);
  BindSceneInstance(container, fretsSpawner, "fretsSpawner");
  BindSceneInstance(container, gameUIInput, "gameUIInput");
  BindSceneInstance(container, playFlow, "playFlow");
  // The container is only a parent for the notes and is not bound, so it needs its own check
  // before its transform is taken below.
  if (notesContainer == nullptr)
    throw std::logic_error("GameSceneInstaller: notesContainer is not set");

  // 2. Single plain services, made at once. The spawner and the note objects
  // its pools make refer to each other, so the spawner is made here and
  // injected first of all, before the pools (and their notes) exist.
  container.Bind<SpecialModeController>()
      .FromMethod([](di::DiContainer& c) {
        // The configuration and the session record must already be bound, as this is made without
        // waiting for a first request.
        return std::make_unique<SpecialModeController>(
            c.Resolve<IGameConfig>(), c.Resolve<SessionData>(), c.Resolve<World>().GetTime());
      })
      .AsSingle()
      .NonLazy();
  auto spawner = std::make_unique<NotesSpawner>();
  // The reference is taken before the pointer is moved. Moving a unique_ptr passes on ownership
  // but leaves the object where it is, so the reference still holds for the injection queue.
  NotesSpawner& notesSpawner = *spawner;
  container.Bind<NotesSpawner>().FromInstance(std::move(spawner));
  container.QueueForInject(notesSpawner);
  container.Bind<ComboCountContainer>()
      .FromMethod([](di::DiContainer& c) {
        return std::make_unique<ComboCountContainer>(c.Resolve<IGameConfig>());
      })
      .AsSingle()
      .NonLazy();
  container.Bind<ScoreCountContainer>()
      .FromMethod([](di::DiContainer& c) {
        return std::make_unique<ScoreCountContainer>(c.Resolve<IGameConfig>());
      })
      .AsSingle()
      .NonLazy();

  // 3. The note pools, in the order the spawner expects.
  Transform* parent = &notesContainer->GetTransform();
  // All three pools hold the same type, so their order is what tells them apart for the spawner.
  // Swapping two lines would hand it the wrong kind of note.
  container.BindMemoryPool<NoteBaseScript>({noteNormalPrefab, parent, kPoolSizes[0]});
  container.BindMemoryPool<NoteBaseScript>({noteLargePrefab, parent, kPoolSizes[1]});
  container.BindMemoryPool<NoteBaseScript>({noteConnectedPrefab, parent, kPoolSizes[2]});

  // 4. and 5. The offers the HUD makes.
  BindOfferFactories(container);

  // Declared last, when the instances, services, pools and offer factories it may ask for have
  // their bindings.
  container.Bind<GameScene>().AsSingle().NonLazy();
}

}  // namespace sqg
