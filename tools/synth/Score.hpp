#pragma once

#include <map>
#include <string>
#include <vector>

namespace sqg {

// One sounding event of a score, in beats from the start of the song. For
// melodic tracks `pitch` is a MIDI note number; for the drum track it is the
// index of the drum (see DrumKit::Piece).
struct ScoreNote {
  double beat = 0.0;
  double length = 1.0;      // sounding length in beats, gate already applied
  double stepLength = 1.0;  // notated length in beats, before the gate
  int pitch = 60;
  double velocity = 1.0;
};

struct TrackDef {
  std::string name;
  std::string instrument;
  double volume = 0.8;
  double pan = 0.0;      // -1 left .. +1 right
  double reverb = 0.15;  // send to the shared room
  double delay = 0.0;    // echo mix, dotted-eighth echoes
  double drive = 0.0;    // 0 clean; guitar voices like 4..12
  double cutoff = 0.0;   // 0 = the instrument's own tone
  double gate = 0.92;    // fraction of a step a note sounds
  int transpose = 0;
};

// A pattern is a phrase written for one track. Melodic patterns hold notes
// in order; drum patterns hold grid hits. Both keep their length in beats.
struct Pattern {
  std::string name;
  std::string track;
  double lengthBeats = 0.0;
  std::vector<ScoreNote> notes;  // beats relative to the pattern start, before the gate
};

// Parts of one track in a section play one after another; different tracks
// play side by side. A part without a pattern is a rest of `restBeats` on `track`.
struct SectionPart {
  std::string pattern;
  std::string track;
  int repeats = 1;
  int transpose = 0;
  double restBeats = 0.0;
};

struct Section {
  std::string name;
  double forcedBeats = 0.0;  // `bars N` line, 0 = as long as its longest part
  std::vector<SectionPart> parts;
};

struct ArrangementEntry {
  std::string section;
  int repeats = 1;
};

// A note laid out on the song's timeline, ready to be rendered or charted.
struct TimedNote {
  std::string track;
  std::string section;
  double time = 0.0;          // seconds
  double duration = 0.0;      // seconds it sounds
  double stepDuration = 0.0;  // seconds until the notated next step
  double beat = 0.0;
  int pitch = 60;
  double velocity = 1.0;
};

struct SectionSpan {
  std::string name;
  double startBeat = 0.0;
  double endBeat = 0.0;
};

struct Score {
  std::string title;
  double tempo = 120.0;  // quarter notes per minute
  int beatsPerBar = 4;
  int beatUnit = 4;
  unsigned seed = 1;
  bool loop = false;                      // fold the tail back onto the start
  double tailSeconds = 2.0;               // ring-out rendered after the last bar
  double level = 1.0;                     // output level after the limiter (quieter effects)
  std::string chartTrack;                 // track the chart drafter follows
  std::vector<std::string> chartFill;     // tracks that fill its rests on medium and hard
  double chartGrid[3] = {0.0, 0.0, 0.0};  // beats per chart step by difficulty, 0 = by tempo
  std::vector<std::string> highlights;    // sections where stars go
  std::vector<TrackDef> tracks;
  std::map<std::string, Pattern> patterns;
  std::map<std::string, Section> sections;
  std::vector<ArrangementEntry> arrangement;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  double BeatsPerBar() const { return beatsPerBar * 4.0 / beatUnit; }
  const TrackDef* FindTrack(const std::string& name) const;
  double SectionBeats(const Section& section) const;
  double PartBeats(const SectionPart& part) const;
  double TotalBeats() const;
  double TotalSeconds() const { return TotalBeats() * SecondsPerBeat(); }

  // Every note of the arrangement in time order, with sections and repeats unrolled.
  std::vector<TimedNote> Timeline() const;
  std::vector<SectionSpan> SectionSpans() const;
};

}  // namespace sqg
