#pragma once

#include <functional>

#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/ui/EventSystem.hpp"
#include "gameplay/engine/PlaySettings.hpp"

namespace sqg {

class GameScene;
class GameSceneHost;
class HeadlessPlatform;
class IContinuePopupController;
class IGameConfig;
class SessionData;

// The play scene "GameScene" loaded alone in a headless world, the way the
// launcher registers it, with stand-ins for the framework's services: the
// given configuration, session record and player's settings (and optionally
// a continue popup, handed out by the HUD's factory of the continue offer)
// are bound in a small project container, with quiet stand-ins for the
// shared services that were not given (PlayAloneServices). Tools (simulate, shot), tests and
// the frame benchmark run the play through it, one world frame at a time.
// The configuration, the session record and the popup must outlive it.
class PlayWorld {
 public:
  enum class Pointer { Down, Up, Enter, Leave };

  struct Options {
    double fps = 60.0;
    PlaySettings settings;
    IContinuePopupController* continuePopup = nullptr;
    // More stand-ins (a native bridge, save data, analytics) for the project container.
    std::function<void(di::DiContainer&)> bindings;
  };

  // Loads the scene: when this returns the scene is built and injected, and
  // its first frame (the play's start) is the next Frame().
  PlayWorld(IGameConfig& config, SessionData& session, Options options);
  PlayWorld(IGameConfig& config, SessionData& session) : PlayWorld(config, session, Options{}) {}
  ~PlayWorld();
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  World& GetWorld() { return m_world; }
  GameScene& Play() const { return *m_play; }
  GameSceneHost& Host() const { return *m_host; }
  double Step() const { return m_step; }

  // One world frame of 1/fps seconds.
  void Frame();
  // A pointer event on the fret button of `string`, as a finger gives it.
  void Press(Pointer pointer, int string);
  // The back key, seen by the HUD in the next frame.
  void Back();

 private:
  // Declared first: the canvases that the world's shutdown disables use it.
  ui::EventSystem m_events;
  World m_world;
  di::ProjectContext m_project;
  PlaySettings m_settings;
  double m_step;
  GameScene* m_play = nullptr;
  GameSceneHost* m_host = nullptr;
};

}  // namespace sqg
