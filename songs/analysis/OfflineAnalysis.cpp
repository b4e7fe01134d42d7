/*
 * Wires a beat detector to a note generator and drives both from one loop over the song's length.
 * The detector pulls samples through the reader, and a beat it reports is recorded and passed
 * straight to the generator, whose notes are collected next to it. The clip overload merely adapts
 * a clip to that reader form. Turning the notes into a chart is a separate step, and probing a
 * length touches neither detector nor generator.
 */
#include "songs/analysis/OfflineAnalysis.hpp"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>

namespace sqg {

OfflineAnalysis::Result OfflineAnalysis::Run(const AudioClip& clip, const Options& options) {
  return Run(
      [&clip](std::int64_t first, std::span<float> out) { return clip.ReadMonoFrames(first, out); },
      clip.Frequency(), clip.Length(), options);
}

OfflineAnalysis::Result OfflineAnalysis::Run(const BeatDetector::SampleReader& reader,
                                             int sampleRate, double length,
                                             const Options& options) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(options.fps > 0.0) || options.fps > 10000.0)
    throw std::invalid_argument("Frame rate must be between 0 and 10000");
  Result result;
  BeatNoteGenerator generator(options.seed);
  generator.Start(options.difficulty, static_cast<float>(length));
  BeatDetector detector(BeatNoteGenerator::DetectorSettings(options.difficulty, options.detector));

  // Captured by reference, so a note rule asking for the time during Update gets the current
  // frame's time. It must therefore be set before each Update.
  float sourceTime = 0.0f;
  detector.SetCallback([&](const BeatEvent& event) {
    result.events.push_back(event);
    generator.OnBeat(
        static_cast<int>(event.kind), [&] { return sourceTime; },
        [&](const GeneratedNote& note) { result.notes.push_back(note); });
  });
  detector.Start(reader, sampleRate);

  // The source stops at the end of the clip; the last frame sees that time.
  const auto frames = static_cast<std::int64_t>(std::ceil(length * options.fps));
  // The bound is inclusive: 2.01 s at 60 fps gives ceil(120.6) = 121, so frames 0 to 121 run, and
  // the last is cut from 2.017 to 2.01.
  for (std::int64_t k = 0; k <= frames; ++k) {
    sourceTime = static_cast<float>(std::min(length, static_cast<double>(k) / options.fps));
    detector.Update(sourceTime);
  }
  return result;
}

std::shared_ptr<NoteData> OfflineAnalysis::ToNoteData(const GeneratedNote& note,
                                                      const TextRecord& normalType) {
  auto data = std::make_shared<NoteData>();
  data->id = note.id;
  data->time = note.time;
  data->stringPos = note.stringPos;
  data->type = normalType;
  data->duration = 0.0f;
  data->attribute = note.attribute;
  return data;
}

TrackLevelVersion OfflineAnalysis::ToChart(const std::vector<GeneratedNote>& notes,
                                           const TextRecord& normalType) {
  TrackLevelVersion chart;
  for (const GeneratedNote& note : notes) chart.AddNote(ToNoteData(note, normalType));
  return chart;
}

std::optional<double> OfflineAnalysis::ProbeLength(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  sf_close(file);
  // A missing or unknown frame count gives no length. Otherwise 66150 frames at 44100 Hz give 1.5
  // s.
  if (info.samplerate <= 0 || info.frames <= 0 || info.frames == SF_COUNT_MAX) return std::nullopt;
  return static_cast<double>(info.frames) / info.samplerate;
}

}  // namespace sqg
