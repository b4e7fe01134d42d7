#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/IPlatform.hpp"
#include "engine/core/InputEvents.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"

struct SDL_Window;
union SDL_Event;

namespace sqg {

// The desktop platform: a resizable portrait window whose picture keeps a
// 9:16 shape (letterboxed), F11 for fullscreen, the GPU renderer when there
// is one and SDL's software renderer otherwise. Mouse and fingers become the
// engine's pointer events (each finger its own pointer), keys its key events.
// With vsync off, frames are paced to the target frame rate.
class SdlPlatform final : public IPlatform {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    double targetFrameRate = 60.0;
    bool hidden = false;  // tests: a window that is never shown
    std::string title = "sqguitar";
  };

  // Throws std::runtime_error when no window can be opened (no display).
  explicit SdlPlatform(Options options, render::DrawRegistry* drawables = nullptr);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  double BeginFrame() override;
  void PollEvents(Input& input) override;
  void Present(World& world) override;
  bool QuitRequested() const override { return m_quit; }
  void Quit() override { m_quit = true; }
  void OpenURL(const std::string& url) override;
  void SetScreenNeverSleep(bool neverSleep) override;
  std::string Name() const override { return "sdl"; }

  void SetDrawRegistry(render::DrawRegistry* drawables) { m_drawables = drawables; }
  // Every key by its platform name ("1", "J", "Left", "Backspace"), down and up,
  // for rebindable keyboard play; delivered while events are polled.
  void SetKeyNameListener(std::function<void(std::string_view, bool)> listener) {
    m_keyListener = std::move(listener);
  }
  // Text typed while a text field has focus.
  void SetTextInputListener(std::function<void(std::string_view)> listener) {
    m_textListener = std::move(listener);
  }
  void SetTextInputActive(bool active);
  // The editing keys ("Backspace", "Return") pressed while text input is on.
  void SetTextEditListener(std::function<void(std::string_view)> listener) {
    m_editListener = std::move(listener);
  }
  // Mouse wheel notches (positive: away from the player, scrolling up) at the
  // pointer's position in the picture (y down).
  void SetWheelListener(std::function<void(float, float, float)> listener) {
    m_wheelListener = std::move(listener);
  }

  // The effects setting picks vsync (smooth) or a fixed target rate.
  void SetVsync(bool vsync);
  void SetTargetFrameRate(double framesPerSecond) { m_options.targetFrameRate = framesPerSecond; }
  void ToggleFullscreen();
  bool IsFullscreen() const { return m_fullscreen; }

  SdlRenderDevice& Device() { return *m_device; }
  int LogicalWidth() const { return m_options.width; }
  int LogicalHeight() const { return m_options.height; }

  // Turns one SDL event into engine input; public for tests that push events.
  void Translate(const SDL_Event& event, Input& input);

 private:
  void EnqueuePointer(Input& input, int pointerId, float logicalX, float logicalY,
                      PointerPhase phase, double age);
  double AgeOf(std::uint32_t timestamp) const;
  int FingerPointer(std::int64_t fingerId, bool release);

  Options m_options;
  SDL_Window* m_window = nullptr;
  std::unique_ptr<SdlRenderDevice> m_device;
  std::unique_ptr<render::TextureCache> m_textures;
  render::RenderQueue m_queue;
  render::DrawRegistry* m_drawables = nullptr;
  std::function<void(std::string_view, bool)> m_keyListener;
  std::function<void(std::string_view)> m_textListener;
  std::function<void(std::string_view)> m_editListener;
  std::function<void(float, float, float)> m_wheelListener;
  float m_mouseX = 0.0f;
  float m_mouseY = 0.0f;
  std::uint64_t m_lastCounter = 0;
  std::uint32_t m_frameTicks = 0;  // SDL's millisecond clock when the frame began
  bool m_quit = false;
  bool m_fullscreen = false;
  bool m_mouseDown = false;
  std::map<std::int64_t, int> m_fingers;  // SDL finger id -> small pointer id
};

}  // namespace sqg
