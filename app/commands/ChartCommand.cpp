/*
 * Adds the `chart check` subcommand, which loads one chart file and prints either a summary on
 * stdout or the fault on stderr with exit code 1.
 */
#include <iostream>
#include <memory>
#include <string>

#include "app/commands/Commands.hpp"
#include "framework/charts/ChartError.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartStats.hpp"

namespace sqg::cli {

namespace {

// Loads the chart with every check the game relies on and prints a summary.
void RunCheck(const std::string& file) {
  try {
    const TrackLevelVersion chart = ChartLoader().LoadFile(file);
    std::cout << "ok: " << ChartStats::Of(chart).ToString() << "\n";
  } catch (const ChartError& e) {
    std::cerr << e.what() << "\n";
    throw CLI::RuntimeError(1);
  }
}

}  // namespace

void AddChartCommand(CLI::App& root) {
  auto* chart = root.add_subcommand("chart", "Inspect note charts");
  chart->require_subcommand(1);

  // Shared because the callback runs during parsing, after this function has returned: the option
  // writes into the string and the lambda's copy keeps it alive.
  auto file = std::make_shared<std::string>();
  auto* check =
      chart->add_subcommand("check", "Load a chart file and report its notes or its first fault");
  check->add_option("FILE", *file, "Chart file (JSON)")->required();
  check->callback([file] { RunCheck(*file); });
}

}  // namespace sqg::cli
