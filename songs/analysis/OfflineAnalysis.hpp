#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatNoteGenerator.hpp"

namespace sqg {

// Runs the detector and the note rules over a whole clip on a virtual clock,
// as fast as the machine allows. Frame k of the run sees the playback time
// k / fps, exactly as a play at a steady `fps` would, so a run and a play
// with the same seed and frame rate make the same chart.
class OfflineAnalysis {
 public:
  struct Options {
    int difficulty = 0;
    std::uint32_t seed = 1;
    double fps = 60.0;
    BeatDetector::Settings detector{};
  };

  struct Result {
    std::vector<BeatEvent> events;
    std::vector<GeneratedNote> notes;
  };

  static Result Run(const AudioClip& clip, const Options& options);
  // The same over any source of mono frames (a streamed song) of `length`
  // seconds at `sampleRate`.
  static Result Run(const BeatDetector::SampleReader& reader, int sampleRate, double length,
                    const Options& options);

  // A chart note for a generated one: `normalType` as its type, no
  // duration and no links.
  static std::shared_ptr<NoteData> ToNoteData(const GeneratedNote& note,
                                              const TextRecord& normalType);
  static TrackLevelVersion ToChart(const std::vector<GeneratedNote>& notes,
                                   const TextRecord& normalType);

  // Length in seconds read from the file's header without decoding it, when
  // the header tells; lets callers refuse absurdly long files up front.
  static std::optional<double> ProbeLength(const std::filesystem::path& path);
};

}  // namespace sqg
