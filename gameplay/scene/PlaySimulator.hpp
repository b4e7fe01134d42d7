#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sqg {

class GameScene;
class IGameConfig;
struct TrackLevelVersion;

// Plays the real play scene in a headless world at a fixed frame rate with
// scripted pointer events on the fret buttons (or a player component attached
// to the scene) and reports the outcome as one JSON object.
class PlaySimulator {
 public:
  struct InputEvent {
    enum class Action { Down, Up, Enter, Leave, Back };
    double t = 0.0;
    Action action = Action::Down;
    int string = 0;
  };

  enum class ContinueChoice { Accept, Decline };

  struct Options {
    double fps = 60.0;
    // Music length; default the end of the last note plus 2 seconds.
    std::optional<double> length;
    float speedSlider = 0.5F;
    ContinueChoice continueChoice = ContinueChoice::Decline;
    bool trace = false;
    bool effectsEnabled = true;
    std::vector<InputEvent> inputs;
    // Attaches a player to the scene after it loaded, before it starts (auto-play).
    std::function<void(GameScene&)> attachPlayer;
  };

  // Throws std::invalid_argument with the entry's index on a malformed entry.
  static std::vector<InputEvent> ParseInputs(std::string_view jsonText);
  // The end of the chart's last note, followers and holds included.
  static double ChartEnd(const TrackLevelVersion& chart);

  // Throws std::runtime_error when the play neither ends nor fails within the
  // music length plus a minute of frames (a pause never left, for instance).
  // The fields come in the documented order.
  static nlohmann::ordered_json Run(IGameConfig& config, std::shared_ptr<TrackLevelVersion> chart,
                                    const Options& options);
};

}  // namespace sqg
