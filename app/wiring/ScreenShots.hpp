#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RectF.hpp"
#include "engine/render/Vec2.hpp"

namespace sqg::render {
class IRenderDevice;
class RenderQueue;
class TextureCache;
}  // namespace sqg::render

namespace sqg {

class World;
namespace ui {
class EventSystem;
class Text;
}  // namespace ui

// What a screen shows, read off its canvases after a draw: every label drawn
// (with its localization key when a LocalizedText put it there), every
// button, and the banner strip when a banner is up. Rectangles are pixels.
struct ScreenContents {
  struct Label {
    std::string text;
    std::string key;     // empty when code set the text
    std::string widget;  // names from the canvas root down, "/"-joined
    render::RectF box;
    render::Vec2 size;      // what its lines took
    bool fits = true;       // the lines stay inside the box
    bool scrolled = false;  // inside a scrolling list, which clips it
  };
  // Buttons, and scrolling lists as a whole (their rows are reached through them).
  struct Control {
    std::string widget;
    render::RectF box;
  };
  std::string scene;
  std::vector<Label> labels;
  std::vector<Control> buttons;
  bool hasBanner = false;
  render::RectF banner;
};

// Pictures of the screens as the player sees them: the game runs headless
// (a throw-away data folder, never the player's save) from the splash to the
// asked screen in the asked language, in a representative state (a won song
// on the results screen, a lost one on "GameOver", popups open), and its
// canvases are drawn on the given device.
class ScreenShots {
 public:
  // Every screen that can be asked for, in the order a tour visits them.
  static const std::vector<std::string>& Screens();
  static bool Handles(const std::string& scene);

  // One game in one language, visiting screens one after the other (much
  // cheaper than a start per screen).
  class Tour {
   public:
    // Starts the game; "Consent" must be the first screen visited if at all,
    // since only a start without an answer shows the consent form.
    Tour(const std::string& lang, bool showConsent);
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // Brings the game to `scene` in its representative state. Throws
    // std::runtime_error when the screen is not reached.
    void Visit(const std::string& scene);
    // Presses the first live button of that name as a finger would, and lets
    // half a second pass (a popup closing, a screen reacting).
    void Press(const std::string& button);
    // Draws every canvas on the device and reads what they show.
    ScreenContents Draw(render::IRenderDevice& device, render::RenderQueue& queue,
                        render::TextureCache& textures);

   private:
    struct State;
    std::unique_ptr<State> m_state;
  };

  // How often each label on the canvases has been drawn: taken before a draw,
  // it tells Read the labels that draw showed from those of an earlier one.
  using DrawCounts = std::unordered_map<const ui::Text*, std::uint64_t>;
  static DrawCounts Counts(ui::EventSystem& events);
  // What the canvases of `events` showed in the draw since `before`.
  static ScreenContents Read(World& world, ui::EventSystem& events, const std::string& scene,
                             const DrawCounts& before);

  // Draws the screen into `device` and leaves `queue` empty (the screen's
  // layers go with it). Throws std::runtime_error when the screen is not reached.
  static ScreenContents Render(const std::string& scene, const std::string& lang,
                               render::IRenderDevice& device, render::RenderQueue& queue,
                               render::TextureCache& textures);
};

}  // namespace sqg
