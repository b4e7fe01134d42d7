#include "app/commands/Commands.hpp"

namespace sqg::cli {

void AddChartCommand(CLI::App& root) {
  auto* chart = root.add_subcommand("chart", "Inspect note charts");
  chart->require_subcommand(1);
}

}  // namespace sqg::cli
