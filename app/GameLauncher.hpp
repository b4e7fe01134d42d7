#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sqg::app {

// The options of `sqguitar` without a subcommand: starting the game.
struct GameOptions {
  bool headless = false;
  std::optional<std::int64_t> frames;  // run until quit when unset
  double fps = 60.0;
  std::string dataDir;
  std::vector<std::string> extras;     // KEY=VALUE launch extras
  std::string configFile;
  std::string lang;
};

void AddGameOptions(CLI::App& root, GameOptions& options);
// Starts the game; returns the process exit code.
int RunGame(const GameOptions& options);

}  // namespace sqg::app
