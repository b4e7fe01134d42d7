// sqg-synth: renders text scores to audio and drafts charts from them.
#include <chrono>
#include <fstream>
#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "tools/synth/AudioFileWriter.hpp"
#include "tools/synth/ChartDrafter.hpp"
#include "tools/synth/ScoreParser.hpp"
#include "tools/synth/SongRenderer.hpp"

namespace {

// CLI11 keeps references to the option variables and fills them during parsing, after this
// function has returned. Shared pointers, copied into the callback by [=], keep them alive until
// then.
void AddRender(CLI::App& root) {
  auto* cmd = root.add_subcommand("render", "Render a score to Ogg Vorbis (or WAV)");
  auto score = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  auto wav = std::make_shared<bool>(false);
  cmd->add_option("score", *score, "Score file")->required()->check(CLI::ExistingFile);
  cmd->add_option("-o,--output", *output, "Audio file to write")->required();
  cmd->add_flag("--wav", *wav, "Write 16-bit WAV whatever the file name");
  cmd->callback([=] {
    const auto started = std::chrono::steady_clock::now();
    const auto parsed = sqg::ScoreParser::ParseFile(*score);
    const auto buffer = sqg::SongRenderer().Render(parsed);
    // The flag wins over the file name: with --wav, an output called song.ogg still receives WAV
    // data.
    const auto format =
        *wav ? sqg::AudioFileWriter::Format::Wav : sqg::AudioFileWriter::FormatForPath(*output);
    sqg::AudioFileWriter::Write(buffer, *output, format);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // Frames() counts samples per channel, and dividing by the double sampleRate keeps the
    // fraction: 66150 frames at 44100 Hz print as 1.50 s. The second figure covers parsing,
    // rendering and writing together.
    std::cout << fmt::format("{}: {:.2f} s of audio in {:.2f} s\n", *output,
                             buffer.Frames() / buffer.sampleRate, took.count());
  });
}

void AddChartDraft(CLI::App& root) {
  auto* cmd = root.add_subcommand("chart-draft", "Draft a chart from a score's chart track");
  auto score = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  // Stays "medium" when -d is absent; any other value has to pass the IsMember check before the
  // callback runs.
  auto difficulty = std::make_shared<std::string>("medium");
  auto track = std::make_shared<std::string>();
  cmd->add_option("score", *score, "Score file")->required()->check(CLI::ExistingFile);
  cmd->add_option("-d,--difficulty", *difficulty, "easy, medium or hard")
      ->check(CLI::IsMember({"easy", "medium", "hard"}));
  cmd->add_option("-t,--track", *track, "Track to follow (default: the score's chart track)");
  cmd->add_option("-o,--output", *output, "Chart file to write (default: standard output)");
  cmd->callback([=] {
    const auto parsed = sqg::ScoreParser::ParseFile(*score);
    const auto chart = sqg::ChartDrafter().Draft(
        parsed, sqg::ChartDrafter::DifficultyFromName(*difficulty), *track);
    const std::string text = chart.dump(1) + "\n";
    // Without -o the chart text alone goes to standard output, so it can be piped.
    if (output->empty()) {
      std::cout << text;
      return;
    }
    std::ofstream out(*output);
    out << text;
    // Also catches a failed open, because writing to an unopened stream leaves it in a failed
    // state. The exception ends up in main's second handler.
    if (!out) throw std::runtime_error("cannot write " + *output);
  });
}

void AddInfo(CLI::App& root) {
  auto* cmd = root.add_subcommand("info", "Print a score's length and sections");
  auto score = std::make_shared<std::string>();
  cmd->add_option("score", *score, "Score file")->required()->check(CLI::ExistingFile);
  cmd->callback([=] {
    const auto parsed = sqg::ScoreParser::ParseFile(*score);
    std::cout << fmt::format("title: {}\ntempo: {}\nseconds: {:.3f}\n", parsed.title, parsed.tempo,
                             parsed.TotalSeconds());
    for (const auto& span : parsed.SectionSpans()) {
      // Spans start in beats, so each is scaled to seconds: at 0.5 s per beat, a section on beat
      // 16 prints as 8.000 s.
      std::cout << fmt::format("  {:>8.3f} s  {}\n", span.startBeat * parsed.SecondsPerBeat(),
                               span.name);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"sqg-synth: renders the game's scores and drafts charts"};
  // Exactly one subcommand must be given; a bare call is a parse error.
  app.require_subcommand(1);
  AddRender(app);
  AddChartDraft(app);
  AddInfo(app);
  try {
    // The subcommand callbacks run inside this call, so errors thrown while loading, rendering or
    // writing surface here too.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // ParseError derives from std::exception, so it has to be caught first. A help request also
    // arrives this way, and exit() prints the text and returns 0 for it.
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "sqg-synth: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
