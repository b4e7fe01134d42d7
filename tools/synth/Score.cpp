/*
 * Lays a parsed score out in time. Section lengths come from a cursor per track that adds up the
 * beats of its parts; the arrangement then strings sections end to end as spans, and the timeline
 * walks those spans to place notes in beats, seconds and pitch. Results are computed afresh from
 * the score's own tables on each call. Patterns and sections are looked up with at(), so an
 * undefined name throws.
 */
#include "tools/synth/Score.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sqg {

const TrackDef* Score::FindTrack(const std::string& name) const {
  for (const auto& track : tracks) {
    if (track.name == name) return &track;
  }
  return nullptr;
}

double Score::PartBeats(const SectionPart& part) const {
  if (part.pattern.empty()) return part.restBeats;
  return patterns.at(part.pattern).lengthBeats * part.repeats;
}

double Score::SectionBeats(const Section& section) const {
  if (section.forcedBeats > 0.0) return section.forcedBeats;
  std::map<std::string, double> cursors;
  double longest = 0.0;
  for (const auto& part : section.parts) {
    // A track's cursor starts at 0 on first use, so side-by-side tracks are measured apart: 8 + 8
    // beats on one and 12 on another give 16.
    double& cursor = cursors[part.track];
    cursor += PartBeats(part);
    longest = std::max(longest, cursor);
  }
  return longest;
}

std::vector<SectionSpan> Score::SectionSpans() const {
  std::vector<SectionSpan> spans;
  double beat = 0.0;
  for (const auto& entry : arrangement) {
    const auto& section = sections.at(entry.section);
    const double length = SectionBeats(section);
    for (int r = 0; r < entry.repeats; ++r) {
      spans.push_back({section.name, beat, beat + length});
      beat += length;
    }
  }
  return spans;
}

double Score::TotalBeats() const {
  const auto spans = SectionSpans();
  return spans.empty() ? 0.0 : spans.back().endBeat;
}

std::vector<TimedNote> Score::Timeline() const {
  const double spb = SecondsPerBeat();
  std::vector<TimedNote> out;
  for (const auto& span : SectionSpans()) {
    const auto& section = sections.at(span.name);
    std::map<std::string, double> cursors;
    for (const auto& part : section.parts) {
      double& cursor = cursors[part.track];
      const double partStart = span.startBeat + cursor;
      // Advanced before the rest check below, so a rest still pushes back the next part on its
      // track.
      cursor += PartBeats(part);
      if (part.pattern.empty()) continue;
      const auto& pattern = patterns.at(part.pattern);
      const TrackDef* track = FindTrack(pattern.track);
      const bool drums = track->instrument == "drums";
      for (int r = 0; r < part.repeats; ++r) {
        const double origin = partStart + r * pattern.lengthBeats;
        for (const auto& note : pattern.notes) {
          const double beat = origin + note.beat;
          // A forced section length cuts parts that run past it.
          if (beat >= span.endBeat - 1e-9) continue;
          TimedNote timed;
          timed.track = pattern.track;
          timed.section = span.name;
          timed.beat = beat;
          timed.time = beat * spb;
          timed.stepDuration = note.stepLength * spb;
          timed.duration = drums ? note.length * spb : note.stepLength * track->gate * spb;
          // A drum's pitch is an index, so transposing it would pick another drum.
          timed.pitch = drums ? note.pitch : note.pitch + part.transpose + track->transpose;
          timed.velocity = note.velocity;
          out.push_back(timed);
        }
      }
    }
  }
  // Notes were added part by part; the stable sort keeps those on the same beat, such as chords,
  // in that order.
  std::stable_sort(out.begin(), out.end(),
                   [](const TimedNote& a, const TimedNote& b) { return a.beat < b.beat; });
  return out;
}

}  // namespace sqg
