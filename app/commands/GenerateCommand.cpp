// sqguitar generate: makes the chart a local song would get in the game, on a
// virtual clock and as fast as the machine allows.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands/Commands.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/audio/MonoStreamReader.hpp"
#include "engine/prefs/AtomicFile.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartWriter.hpp"
#include "songs/analysis/OfflineAnalysis.hpp"

namespace sqg::cli {

namespace {

// Longer files are refused: nobody plays them, and decoding them would cost
// hundreds of megabytes.
constexpr double kMaxSeconds = 30.0 * 60.0;

struct GenerateOptions {
  std::string audio;
  int difficulty = 0;
  // A fixed default, so runs without --seed all hand the same seed to the analysis.
  std::uint32_t seed = 1;
  double fps = 60.0;
  bool events = false;
  bool times = false;
  std::string out;
};

// Throws rather than exits, so open streams are released on the way out. Call it outside try
// blocks that catch std::exception: CLI::RuntimeError derives from it and would be caught and
// reported a second time.
[[noreturn]] void GenerateFailed(const std::string& message) {
  std::cerr << "generate: " << message << "\n";
  throw CLI::RuntimeError(1);
}

// Takes the first default note type with the matching name, and builds a plain record when the
// list has none, so writing a chart always has a type to use.
TextRecord NormalNoteType() {
  for (const TextRecord& record : ChartLoader::DefaultNoteTypes()) {
    if (record.Name() == "NoteNormal") return record;
  }
  return TextRecord("NoteNormal", "normal");
}

void RunGenerate(const GenerateOptions& o) {
  namespace fs = std::filesystem;
  std::error_code error;
  // With the error_code overload a missing path, a folder or an unreadable parent all give false
  // instead of throwing, and end in the same message.
  if (!fs::is_regular_file(o.audio, error)) GenerateFailed("Audio file not found: " + o.audio);
  // Refuses a long file before its stream is opened. When the probe yields no length, the check
  // after opening still applies the limit.
  if (auto length = OfflineAnalysis::ProbeLength(o.audio); length && *length > kMaxSeconds) {
    GenerateFailed("Audio longer than 30 minutes: " + o.audio);
  }
  // The song is decoded as the analysis reads it, so memory does not grow
  // with its length.
  std::unique_ptr<MonoStreamReader> song;
  try {
    song = std::make_unique<MonoStreamReader>(AudioStream::Open(o.audio));
  } catch (const std::exception& e) {
    GenerateFailed(e.what());
  }
  if (song->Length() > kMaxSeconds) GenerateFailed("Audio longer than 30 minutes: " + o.audio);
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones.
  if (!(song->Length() > 0.0)) GenerateFailed("Cannot decode " + o.audio + ": no samples");

  OfflineAnalysis::Options options;
  options.difficulty = o.difficulty;
  options.seed = o.seed;
  options.fps = o.fps;
  // The analysis pulls samples through the callback, which holds the reader by reference; the
  // reader has to stay alive until Run returns.
  const OfflineAnalysis::Result result = OfflineAnalysis::Run(
      [&song](std::int64_t first, std::span<float> out) {
        return song->ReadMonoFrames(first, out);
      },
      song->Stream().Frequency(), song->Length(), options);

  // Written before anything goes to stdout, so a failed write prints no partial result. The file
  // always gets the chart, whatever the flags: `--out x --times` saves the chart to x and prints
  // the times.
  if (!o.out.empty()) {
    try {
      AtomicFile::Write(
          o.out,
          ChartWriter::Write(OfflineAnalysis::ToChart(result.notes, NormalNoteType())) + "\n");
    } catch (const std::exception& e) {
      GenerateFailed("Cannot write " + o.out + ": " + e.what());
    }
  }
  if (o.events) {
    for (const BeatEvent& event : result.events) {
      // Plain nlohmann::json sorts its keys, so each line shows "kind" before "time".
      std::cout << nlohmann::json{{"time", event.time}, {"kind", BeatKindName(event.kind)}}.dump()
                << "\n";
    }
  } else if (o.times) {
    // Reached only without --events; the chart itself is printed only when neither flag nor --out
    // is given.
    for (const GeneratedNote& note : result.notes) std::cout << note.time << "\n";
  } else if (o.out.empty()) {
    std::cout << ChartWriter::Write(OfflineAnalysis::ToChart(result.notes, NormalNoteType()))
              << "\n";
  }
}

}  // namespace

void AddGenerateCommand(CLI::App& root) {
  auto options = std::make_shared<GenerateOptions>();
  CLI::App* cmd = root.add_subcommand(
      "generate", "Generate the chart of a music file as a local song would get it");
  cmd->add_option("--audio", options->audio, "Music file (WAV, FLAC, Ogg Vorbis, MP3)")->required();
  cmd->add_option("--difficulty", options->difficulty, "0 easy, 1 medium, 2 hard")
      ->required()
      ->check(CLI::Range(0, 2));
  cmd->add_option("--seed", options->seed, "Seed of the random string choices")
      ->capture_default_str();
  cmd->add_option("--fps", options->fps, "Frame rate of the virtual clock")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 1000.0));
  auto* events = cmd->add_flag("--events", options->events,
                               "Print the detector's events as JSON lines instead of the chart");
  // Giving both flags is rejected while parsing, so RunGenerate never has to choose between them.
  cmd->add_flag("--times", options->times, "Print only the note times, one per line")
      ->excludes(events);
  cmd->add_option("--out", options->out,
                  "Write the chart to this file instead of printing it (replaced whole)");
  cmd->callback([options] { RunGenerate(*options); });
}

}  // namespace sqg::cli
