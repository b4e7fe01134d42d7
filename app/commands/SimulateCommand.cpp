/*
 * Plays a chart without a display and prints the result as a single line of JSON. The parser fills
 * a shared SimulateArgs, the callback makes sure a source of presses was chosen, and RunSimulate
 * turns the arguments into a configuration, a chart and simulator options for PlaySimulator::Run.
 * Exit code 2 means that neither --inputs nor --autoplay was given, and 1 that loading or playing
 * failed.
 */
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/commands/Commands.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "screens/autoplay/AutoPlayController.hpp"

namespace sqg::cli {

namespace {

struct SimulateArgs {
  std::string chart;
  std::string inputs;
  bool autoplay = false;
  std::optional<double> length;
  // Kept apart from 0, which is a valid slider position: an explicit 0 is used as given, and only
  // an absent option falls back to the configured default.
  std::optional<float> speed;
  double fps = 60.0;
  std::string config;
  std::string continueChoice = "decline";
  bool trace = false;
};

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened throws, and
// RunSimulate reports it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RunSimulate(const SimulateArgs& args) {
  try {
    // Loaded before the chart, because the loader takes its note values from it; an override file
    // can therefore change how the chart is read. It is not const because auto-play alters it
    // below.
    Configurator config(ConfigLoader::LoadShipped(args.config));
    const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                              config.NoteNode(), config.NoteStar()});
    auto chart = std::make_shared<TrackLevelVersion>(loader.LoadFile(args.chart));

    PlaySimulator::Options options;
    options.fps = args.fps;
    options.length = args.length;
    options.speedSlider = args.speed.value_or(config.SpeedDefault());
    // The parser admits only "accept" and "decline", so everything else here means decline.
    options.continueChoice = args.continueChoice == "accept"
                                 ? PlaySimulator::ContinueChoice::Accept
                                 : PlaySimulator::ContinueChoice::Decline;
    options.trace = args.trace;
    if (!args.inputs.empty()) options.inputs = PlaySimulator::ParseInputs(ReadText(args.inputs));
    if (args.autoplay) {
      // The auto-play tool plays with a life meter that never changes.
      config.SetInfiniteLife(true);
      // No scene exists yet at this point, so the player is attached through a hook that receives
      // the scene.
      options.attachPlayer = [](GameScene& scene) { AutoPlayController::AttachTo(scene); };
    }
    // The run finishes before anything of the result is written, so an exception leaves no partial
    // JSON document behind.
    std::cout << PlaySimulator::Run(config, chart, options).dump() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "simulate: " << e.what() << "\n";
    throw CLI::RuntimeError(1);
  }
}

}  // namespace

void AddSimulateCommand(CLI::App& root) {
  auto args = std::make_shared<SimulateArgs>();
  auto* cmd = root.add_subcommand(
      "simulate", "Play a chart headless at a fixed frame rate and print the result as JSON");
  cmd->add_option("--chart", args->chart, "Chart file (JSON)")
      ->required()
      ->check(CLI::ExistingFile);
  auto* inputs = cmd->add_option("--inputs", args->inputs, "Scripted pointer events (JSON array)")
                     ->check(CLI::ExistingFile);
  auto* autoplay =
      cmd->add_flag("--autoplay", args->autoplay, "Let the auto-play player press the notes");
  // The parser refuses both together and the callback refuses neither, so exactly one of them is
  // in effect when RunSimulate starts.
  inputs->excludes(autoplay);
  cmd->add_option("--length", args->length,
                  "Music length in seconds (default: end of the last note + 2 s)")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--speed", args->speed,
                  "Saved speed slider 0..1 (default: the configured default)")
      ->check(CLI::Range(0.0F, 1.0F));
  cmd->add_option("--fps", args->fps, "Frames per second, 1 to 1000 (default 60)")
      ->check(CLI::Range(1.0, 1000.0));
  cmd->add_option("--config", args->config, "Configuration file overriding the shipped keys")
      ->check(CLI::ExistingFile);
  cmd->add_option("--continue", args->continueChoice,
                  "What the player does with the continue offer")
      ->check(CLI::IsMember({"accept", "decline"}));
  cmd->add_flag("--trace", args->trace, "Add every engine event with its payload and track time");
  cmd->callback([args, inputs, autoplay] {
    if (inputs->count() == 0 && autoplay->count() == 0) {
      std::cerr << "simulate: one of --inputs or --autoplay is required\n";
      throw CLI::RuntimeError(2);
    }
    RunSimulate(*args);
  });
}

}  // namespace sqg::cli
