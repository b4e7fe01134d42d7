#pragma once

#include <string>

namespace sqg {

class Input;
class World;

// What the engine needs from the machine it runs on. The headless backend
// steps a virtual clock; the desktop backend opens a window. Chosen once when
// the World is made.
class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // Called first in every frame: the seconds since the previous frame (the
  // fixed step on the headless platform, which also advances its clock).
  virtual double BeginFrame() = 0;
  // Moves the events that arrived since the last call into the input queue.
  virtual void PollEvents(Input& input) = 0;
  // Draws the frame. Drawing only reads the world; it never changes game state.
  virtual void Present(World& world) = 0;

  // The window was closed or Quit was called.
  virtual bool QuitRequested() const = 0;
  virtual void Quit() = 0;
  virtual void OpenURL(const std::string& url) = 0;
  // Keeps the screen from dimming while the game runs (no-op where meaningless).
  virtual void SetScreenNeverSleep(bool neverSleep) { (void)neverSleep; }
  virtual std::string Name() const = 0;
};

}  // namespace sqg
