#include "engine/backend/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Input.hpp"

namespace sqg {

namespace {

// Longest frame step handed to the game: a stall (window dragged, machine
// busy) becomes one long frame instead of a jump through the song.
constexpr double kMaxStep = 0.25;
constexpr int kMousePointerId = -1;

KeyCode ToKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_f:
      return KeyCode::F;
    case SDLK_j:
      return KeyCode::J;
    case SDLK_k:
      return KeyCode::K;
    case SDLK_l:
      return KeyCode::L;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_1:
      return KeyCode::Alpha1;
    case SDLK_2:
      return KeyCode::Alpha2;
    case SDLK_3:
      return KeyCode::Alpha3;
    default:
      return KeyCode::None;
  }
}

}  // namespace

SdlPlatform::SdlPlatform(Options options, render::DrawRegistry* drawables)
    : m_options(std::move(options)), m_drawables(drawables) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= m_options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, m_options.width, m_options.height, flags);
  if (!m_window) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("Cannot open the window: " + reason);
  }
  SDL_SetWindowMinimumSize(m_window, 270, 480);
  m_device = SdlRenderDevice::CreateForWindow(m_window, m_options.width, m_options.height,
                                              m_options.vsync);
  m_textures = std::make_unique<render::TextureCache>(*m_device);
  spdlog::info("Window {}x{} ({} renderer, vsync {})", m_options.width, m_options.height,
               m_device->IsSoftware() ? "software" : "GPU", m_options.vsync ? "on" : "off");
  if (m_options.fullscreen) ToggleFullscreen();
  SDL_StopTextInput();  // text arrives only while a field has focus
  m_lastCounter = SDL_GetPerformanceCounter();
}

SdlPlatform::~SdlPlatform() {
  m_textures.reset();
  m_device.reset();
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlPlatform::BeginFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto elapsed = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - m_lastCounter) / frequency;
  };
  if (!m_options.vsync && m_options.targetFrameRate > 0.0) {
    // Sleep the remaining time a millisecond at a time, then wait out the
    // last one. Each nap first takes what the system has queued into SDL's
    // queue, which stamps it: a press made while the frame waits keeps its
    // own moment to within a millisecond (see AgeOf).
    const double frame = 1.0 / m_options.targetFrameRate;
    while (elapsed() < frame) {
      SDL_PumpEvents();
      if (frame - elapsed() > 0.002) SDL_Delay(1);
    }
  }
  const double step = elapsed();
  m_lastCounter = SDL_GetPerformanceCounter();
  m_frameTicks = SDL_GetTicks();
  return std::min(step, kMaxStep);
}

void SdlPlatform::PollEvents(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, input);
}

int SdlPlatform::FingerPointer(std::int64_t fingerId, bool release) {
  auto it = m_fingers.find(fingerId);
  int id = 0;
  if (it != m_fingers.end()) {
    id = it->second;
  } else {
    // The smallest id not held by another finger.
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& f) { return f.second == id; }))
      ++id;
    m_fingers.emplace(fingerId, id);
  }
  if (release) m_fingers.erase(fingerId);
  return id;
}

void SdlPlatform::EnqueuePointer(Input& input, int pointerId, float logicalX, float logicalY,
                                 PointerPhase phase, double age) {
  // The engine counts y upwards from the bottom of the picture.
  input.Enqueue(PointerEvent{
      pointerId, {logicalX, static_cast<float>(m_options.height) - logicalY}, phase, age});
}

// Events are stamped with SDL's clock when they reach its queue; the game
// wants how long before the frame's start that was, so that a press is judged
// at its own moment rather than at the frame's. One that came after the start
// (while the frame was being polled) counts as at the start.
double SdlPlatform::AgeOf(std::uint32_t timestamp) const {
  if (timestamp == 0 || timestamp >= m_frameTicks) return 0.0;
  return static_cast<double>(m_frameTicks - timestamp) / 1000.0;
}

void SdlPlatform::Translate(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      m_quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; they are handled as fingers below.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      m_mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
      EnqueuePointer(input, kMousePointerId, static_cast<float>(event.button.x),
                     static_cast<float>(event.button.y),
                     m_mouseDown ? PointerPhase::Down : PointerPhase::Up,
                     AgeOf(event.button.timestamp));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      m_mouseX = static_cast<float>(event.motion.x);
      m_mouseY = static_cast<float>(event.motion.y);
      EnqueuePointer(input, kMousePointerId, static_cast<float>(event.motion.x),
                     static_cast<float>(event.motion.y), PointerPhase::Move,
                     AgeOf(event.motion.timestamp));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || !m_wheelListener) break;
      float notches = static_cast<float>(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0.0f) m_wheelListener(m_mouseX, m_mouseY, notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window; bring them into the picture.
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(m_window, &w, &h);
      float x = 0.0f;
      float y = 0.0f;
      SDL_RenderWindowToLogical(m_device->Renderer(),
                                static_cast<int>(event.tfinger.x * static_cast<float>(w)),
                                static_cast<int>(event.tfinger.y * static_cast<float>(h)), &x, &y);
      const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
      EnqueuePointer(input, FingerPointer(event.tfinger.fingerId, phase == PointerPhase::Up), x, y,
                     phase, AgeOf(event.tfinger.timestamp));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode key = event.key.keysym.sym;
      if (down && key == SDLK_F11 && event.key.repeat == 0) {
        ToggleFullscreen();
        break;
      }
      if (m_keyListener) m_keyListener(SDL_GetKeyName(key), down);
      if (down && m_editListener && SDL_IsTextInputActive() &&
          (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        m_editListener(key == SDLK_BACKSPACE ? "Backspace" : "Return");
      }
      if (event.key.repeat != 0) break;
      KeyCode code = ToKeyCode(key);
      // Backspace is the back key too, except while it edits a text field.
      if (key == SDLK_BACKSPACE && !SDL_IsTextInputActive()) code = KeyCode::Escape;
      if (code != KeyCode::None) input.Enqueue(KeyEvent{code, down, AgeOf(event.key.timestamp)});
      break;
    }
    case SDL_TEXTINPUT:
      if (m_textListener) m_textListener(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
        // A press that will never see its release is cancelled.
        m_mouseDown = false;
        input.Enqueue(PointerEvent{kMousePointerId, {}, PointerPhase::Cancel});
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::Present(World& world) {
  (void)world;  // drawables read the world themselves
  m_device->Clear(render::Color::Black());
  m_queue.Begin();
  if (m_drawables) {
    render::DrawContext context{*m_device, m_queue, *m_textures};
    m_drawables->DrawAll(context);
  }
  m_queue.Flush(*m_device);
  m_device->Present();
}

void SdlPlatform::OpenURL(const std::string& url) {
  spdlog::info("Opening {}", url);
  if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("Cannot open {}: {}", url, SDL_GetError());
}

void SdlPlatform::SetScreenNeverSleep(bool neverSleep) {
  if (neverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlPlatform::SetTextInputActive(bool active) {
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlPlatform::SetVsync(bool vsync) {
  m_options.vsync = vsync;
  if (SDL_RenderSetVSync(m_device->Renderer(), vsync ? 1 : 0) != 0) {
    spdlog::warn("Cannot switch vsync {}: {}", vsync ? "on" : "off", SDL_GetError());
  }
}

void SdlPlatform::ToggleFullscreen() {
  m_fullscreen = !m_fullscreen;
  if (SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("Cannot change fullscreen: {}", SDL_GetError());
    m_fullscreen = !m_fullscreen;
  }
}

}  // namespace sqg
