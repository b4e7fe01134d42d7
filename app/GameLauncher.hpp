#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sqg {
class World;
namespace di {
class ProjectContext;
}
}  // namespace sqg

namespace sqg::app {

// The options of `sqguitar` without a subcommand: starting the game.
struct GameOptions {
  bool headless = false;
  std::optional<std::int64_t> frames;  // run until quit when unset
  double fps = 60.0;
  std::string dataDir;
  std::vector<std::string> extras;  // KEY=VALUE launch extras
  std::string configFile;
  // Where content comes from: a folder, file:// or http(s):// address holding
  // catalogue.json, tracks.json and the packages; empty: this build's packs.
  std::string contentSource;
  // The folder of the game's own content (configuration, texts, sounds);
  // empty: the one beside the program. Tests start the game with edited
  // settings this way.
  std::string contentDir;
  std::string lang;
  // For tools and tests that take part in a run of the real game (the
  // autoplay command, end-to-end tests); unset for a normal start.
  // Called once the game's scenes are registered, before the first loads.
  std::function<void(World&, di::ProjectContext&)> beforeStart;
  // Runs the frames instead of World::Run(frames); returns how many ran.
  std::function<std::int64_t(World&)> drive;
};

void AddGameOptions(CLI::App& root, GameOptions& options);
// The exit code of a game that did not start because another one holds the
// data folder.
inline constexpr int kExitDataFolderInUse = 3;

// Starts the game; returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace sqg::app
