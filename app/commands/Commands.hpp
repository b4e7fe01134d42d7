#pragma once

#include <CLI/CLI.hpp>

// Each subcommand of the sqguitar command line lives in its own source file
// and adds itself to the root application here. A command reports failure by
// throwing CLI::RuntimeError(exitCode) after printing its one-line message.
namespace sqg::cli {

void AddAudioCommand(CLI::App& root);
void AddAutoplayCommand(CLI::App& root);
void AddChartCommand(CLI::App& root);
void AddContentCommand(CLI::App& root);
void AddGenerateCommand(CLI::App& root);
void AddSaveCommand(CLI::App& root);
void AddShotCommand(CLI::App& root);
void AddSimulateCommand(CLI::App& root);

}  // namespace sqg::cli
