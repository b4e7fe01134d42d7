#pragma once

#include <functional>
#include <string_view>

namespace sqg {

class GameEngine;
class GameInputChecker;
class IGameConfig;
class MusicPlayer;
class NotesSpawner;
class SessionData;
class SpecialModeController;
class Time;

// What every note object is given when its pool makes it: the play-scene
// services, the shared services it reads, and the player's effects setting.
struct NoteServices {
  SpecialModeController* specialModeController = nullptr;
  GameEngine* gameEngine = nullptr;
  NotesSpawner* notesSpawner = nullptr;
  GameInputChecker* gameInputChecker = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  const IGameConfig* config = nullptr;
  const SessionData* session = nullptr;
  const Time* time = nullptr;
  bool effectsEnabled = true;
  // Phone vibration on a played note (milliseconds, amplitude); optional.
  std::function<void(long long, int)> vibrate;
  // Developer error log; optional.
  std::function<void(std::string_view)> logError;
};

}  // namespace sqg
