/*
 * Registers the game's options and the tool commands, then parses the command line. A chosen tool
 * runs inside the parse call; with no subcommand, the game starts afterwards and its result
 * becomes the exit code.
 */
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/GameLauncher.hpp"
#include "app/commands/Commands.hpp"
#include "sqg/BuildInfo.hpp"

int main(int argc, char** argv) {
  // Diagnostics of the libraries' own logger go to standard error, never
  // into the tools' output on standard output (auto-play's JSON lines).
  spdlog::set_default_logger(spdlog::stderr_color_mt("sqguitar-engine"));
  CLI::App app{"sqguitar: a three-string guitar rhythm game"};
  app.set_version_flag("--version", std::string("sqguitar ") + sqg::build::kAppVersion);
  app.require_subcommand(0, 1);
  sqg::app::GameOptions gameOptions;
  sqg::app::AddGameOptions(app, gameOptions);

  sqg::cli::AddAudioCommand(app);
  sqg::cli::AddAutoplayCommand(app);
  sqg::cli::AddChartCommand(app);
  sqg::cli::AddGenerateCommand(app);
  sqg::cli::AddContentCommand(app);
  sqg::cli::AddSaveCommand(app);
  sqg::cli::AddShotCommand(app);
  sqg::cli::AddSimulateCommand(app);

  try {
    app.parse(argc, argv);
    if (app.get_subcommands().empty()) return sqg::app::RunGame(gameOptions);
  } catch (const CLI::ParseError& e) {
    // CLI::RuntimeError derives from ParseError, so a tool's failure arrives here like a bad
    // argument, and exit returns the code it carries.
    return app.exit(e);
  }
  return 0;
}
