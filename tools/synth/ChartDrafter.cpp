/*
 * Turns one track of a score into a list of playable notes through a fixed series of passes. Draft
 * gathers the track's onsets, may fill its gaps from other tracks, thins the result to a grid and
 * a minimum spacing, then assigns strings, chains, stars and lights before building JSON. The
 * passes edit one vector and read what earlier ones left in it, so their order matters: chains
 * override strings, stars skip chain members, and lights depend on the final types. MusicFacts
 * holds the tempo, bar length, density and drum hits they share. Notes must stay in beat order
 * throughout.
 */
#include "tools/synth/ChartDrafter.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/synth/DrumKit.hpp"

namespace sqg {
namespace {

struct Onset {
  double beat = 0.0;
  double time = 0.0;
  double step = 0.0;  // seconds until the notated next step
  int pitch = 0;
  std::string section;
};

struct DraftNote {
  double time = 0.0;
  double beat = 0.0;
  int stringPos = 0;
  std::string type = "NoteNormal";
  double duration = 0.0;
  std::string attribute = "None";
  // -1 means no chain; PlaceStars, AssignLights and ToJson test for a value of at least 0.
  int chain = -1;  // index of the chain the note belongs to
  int pitch = 0;
  std::string section;
};

double Round6(double value) {
  return std::round(value * 1e6) / 1e6;
}

// The tolerance is in grid steps, not beats, and absorbs rounding in beats such as thirds. With a
// grid of 0.5, beat 1.5 is step 3 and passes, while beat 1.25 is step 2.5 and fails. The grid must
// not be zero.
bool OnGrid(double beat, double grid) {
  const double steps = beat / grid;
  return std::fabs(steps - std::round(steps)) < 1e-6;
}

// One onset per chord: the highest note carries the melody.
std::vector<Onset> CollectOnsets(const std::vector<TimedNote>& timeline, const std::string& track) {
  std::vector<Onset> onsets;
  for (const auto& note : timeline) {
    if (note.track != track) continue;
    // Only the last onset is compared, so the notes of a chord must be adjacent within the track's
    // part of the timeline. The merged onset keeps the step length of the chord's first note, even
    // when a later note supplies the pitch.
    if (!onsets.empty() && std::fabs(onsets.back().beat - note.beat) < 1e-9) {
      onsets.back().pitch = std::max(onsets.back().pitch, note.pitch);
      continue;
    }
    onsets.push_back({note.beat, note.time, note.stepDuration, note.pitch, note.section});
  }
  return onsets;
}

// Adds the fill track's onsets that fall where the main line is silent.
std::vector<Onset> MergeFill(const std::vector<Onset>& main, const std::vector<Onset>& fill) {
  std::vector<Onset> merged = main;
  // Both lists are walked once, so they must be in time order. The index m moves past main notes
  // that have ended by the fill onset; the note it stops on is the only one that could still be
  // sounding. A main note at 1.0 s with a step of 0.5 s blocks a fill at 1.25 s but not one at 1.5
  // s.
  std::size_t m = 0;
  for (const auto& onset : fill) {
    while (m < main.size() && main[m].time + main[m].step <= onset.time + 1e-9) ++m;
    const bool covered = m < main.size() && main[m].time <= onset.time + 1e-9;
    const bool collides = m < main.size() && std::fabs(main[m].time - onset.time) < 1e-9;
    if (!covered && !collides) merged.push_back(onset);
  }
  std::stable_sort(merged.begin(), merged.end(),
                   [](const Onset& a, const Onset& b) { return a.beat < b.beat; });
  return merged;
}

struct Density {
  double grid;       // beats an onset must sit on
  double minGap;     // seconds between kept notes
  double holdBeats;  // notated length that becomes a hold
  int chainLength;
  int chainEveryBars;
  int starEveryBars;
};

// Fast songs get a coarser grid so that the notes stay apart in seconds. At 0.375 seconds per beat
// the grids are 2, 1 and 0.5 beats for Easy, Medium and Hard; at 0.6 they are 1, 0.5 and 0.25. The
// braces fill Density in field order, so reordering its fields changes the meaning of these rows.
Density DensityFor(ChartDrafter::Difficulty difficulty, double secondsPerBeat) {
  switch (difficulty) {
    case ChartDrafter::Difficulty::Easy:
      return {secondsPerBeat < 0.5 ? 2.0 : 1.0, 0.55, 2.0, 2, 8, 2};
    case ChartDrafter::Difficulty::Medium:
      return {secondsPerBeat < 0.4 ? 1.0 : 0.5, 0.3, 2.0, 3, 4, 2};
    case ChartDrafter::Difficulty::Hard:
    default:
      return {secondsPerBeat < 0.4 ? 0.5 : 0.25, 0.14, 2.0, 4, 2, 2};
  }
}

// What the drafting steps need to know about the music and the difficulty.
struct MusicFacts {
  MusicFacts(const Score& score, const std::vector<TimedNote>& timeline,
             ChartDrafter::Difficulty difficulty)
      : spb(score.SecondsPerBeat()),
        barBeats(score.BeatsPerBar()),
        density(DensityFor(difficulty, spb)),
        highlights(score.highlights) {
    // The enum value is the array index, so the numbering of Difficulty must match the order of
    // chartGrid. An entry of zero or less keeps the tempo-based grid; the gap and chain settings
    // stay as they were either way.
    const double authoredGrid = score.chartGrid[static_cast<int>(difficulty)];
    if (authoredGrid > 0.0) density.grid = authoredGrid;
    // Each note's track name must exist in the score, because the lookup result is dereferenced
    // directly.
    for (const auto& note : timeline) {
      if (score.FindTrack(note.track)->instrument == "drums")
        drums[Tick(note.beat)].insert(note.pitch);
    }
  }

  bool DrumAt(double beat, int piece) const {
    const auto it = drums.find(Tick(beat));
    return it != drums.end() && it->second.count(piece) > 0;
  }
  bool IsHighlight(const std::string& section) const {
    return std::find(highlights.begin(), highlights.end(), section) != highlights.end();
  }
  // The small offset keeps a downbeat that rounding left just short in its own bar: with four
  // beats to a bar, 7.9999999999 still counts as bar 2.
  long BarOf(double beat) const { return std::lround(std::floor(beat / barBeats + 1e-9)); }

  double spb;
  double barBeats;
  Density density;
  std::vector<std::string> highlights;
  std::map<long, std::set<int>> drums;  // beat in 1/48ths -> pieces

 private:
  // Rounding to whole ticks gives nearly equal beats the same map key. A quarter of a beat is 12
  // ticks and a third is 16, so both kinds of subdivision land exactly.
  static long Tick(double beat) { return std::lround(beat * 48.0); }
};

// Keeps the onsets on the difficulty's grid and spacing; long notes become holds.
std::vector<DraftNote> ThinOnsets(const std::vector<Onset>& onsets, const MusicFacts& music) {
  const Density& density = music.density;
  std::vector<DraftNote> notes;
  for (const auto& onset : onsets) {
    if (!OnGrid(onset.beat, density.grid)) continue;
    if (!notes.empty()) {
      const auto& last = notes.back();
      if (onset.time - last.time < density.minGap - 1e-9) continue;
      // Nothing starts while a hold still sounds, on any string.
      if (last.duration > 0 && onset.time < last.time + last.duration + 0.1) continue;
    }
    DraftNote note;
    note.time = onset.time;
    note.beat = onset.beat;
    note.pitch = onset.pitch;
    note.section = onset.section;
    // The hold sounds for 80% of its notated length, which leaves room before the next note. At
    // 0.5 seconds per beat, a two-beat note lasts 1.0 s and becomes a 0.8 s hold, so the next note
    // may start from 0.9 s after its onset.
    if (onset.step >= density.holdBeats * music.spb - 1e-9) {
      note.type = "NoteLarge";
      note.duration = Round6(onset.step * 0.8);
    }
    notes.push_back(note);
  }
  return notes;
}

// Strings follow the contour within each bar: the bar's distinct pitches are
// ranked and spread over the three strings.
void AssignStrings(std::vector<DraftNote>& notes, const MusicFacts& music) {
  for (std::size_t i = 0; i < notes.size();) {
    const long bar = music.BarOf(notes[i].beat);
    std::size_t end = i;
    std::set<int> pitches;
    while (end < notes.size() && music.BarOf(notes[end].beat) == bar)
      pitches.insert(notes[end++].pitch);
    const auto distinct = static_cast<long>(pitches.size());
    for (std::size_t k = i; k < end; ++k) {
      // The set is sorted, so the distance from its start is the pitch's rank within the bar, with
      // 0 the lowest. The same pitch gets the same string throughout a bar.
      const auto rank =
          static_cast<long>(std::distance(pitches.begin(), pitches.find(notes[k].pitch)));
      // With one pitch the string rotates from bar to bar; with two, the pair sits on strings 0
      // and 1 in even bars and 1 and 2 in odd ones. Otherwise the ranks are scaled to 0..2: four
      // pitches give 0, 0.67, 1.33 and 2, which round to strings 0, 1, 1 and 2.
      long stringPos = 0;
      if (distinct == 1)
        stringPos = bar % 3;
      else if (distinct == 2)
        stringPos = rank + bar % 2;
      else
        stringPos = std::lround(2.0 * rank / (distinct - 1));
      notes[k].stringPos = static_cast<int>(stringPos);
    }
    i = end;
  }
}

// Chains open on downbeats outside the highlights where the notes run close
// together, alternately on one string and across strings. After one is
// placed the next few bars are left alone.
void PlaceChains(std::vector<DraftNote>& notes, const MusicFacts& music) {
  const auto length = static_cast<std::size_t>(music.density.chainLength);
  int chainCount = 0;
  // Starting one bar in keeps chains out of the opening bar.
  double nextChainBeat = music.barBeats;
  for (std::size_t i = 0; i + length <= notes.size(); ++i) {
    if (notes[i].beat < nextChainBeat - 1e-9) continue;
    if (!OnGrid(notes[i].beat, music.barBeats) || music.IsHighlight(notes[i].section)) continue;
    bool fits = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto& a = notes[i + k - 1];
      const auto& b = notes[i + k];
      // Holds cannot be members, and neighbours may be at most two beats apart, with a little
      // slack for rounding.
      if (a.duration > 0 || b.duration > 0 || b.time - a.time > 2.02 * music.spb) fits = false;
    }
    if (!fits) continue;
    const bool oneString = chainCount % 2 == 0;
    for (std::size_t k = 0; k < length; ++k) {
      auto& member = notes[i + k];
      member.chain = chainCount;
      member.type = k == 0 ? "NoteConnected" : "NoteNode";
      if (oneString) member.stringPos = notes[i].stringPos;
    }
    // A chain meant to cross strings needs its first two notes to differ, so the second moves to
    // the next string, wrapping from 2 to 0.
    if (!oneString && notes[i + 1].stringPos == notes[i].stringPos) {
      notes[i + 1].stringPos = (notes[i].stringPos + 1) % 3;
    }
    ++chainCount;
    // The wait is counted from the chain's first note. With four-beat bars and chainEveryBars of
    // 4, a chain at beat 8 puts the next at beat 24 or later.
    nextChainBeat = notes[i].beat + music.density.chainEveryBars * music.barBeats;
    // Together with the loop's own increment this steps past the members, so no note joins two
    // chains.
    i += length - 1;
  }
}

// Stars on the highlights' downbeats, every few bars.
void PlaceStars(std::vector<DraftNote>& notes, const MusicFacts& music) {
  for (auto& note : notes) {
    if (note.chain >= 0 || !music.IsHighlight(note.section)) continue;
    // The grid is counted from beat 0 of the song, not from the start of the highlight. With
    // four-beat bars and two bars between stars, only beats 0, 8, 16 and so on qualify. A hold
    // that becomes a star loses its duration.
    if (OnGrid(note.beat, music.barBeats * music.density.starEveryBars)) {
      note.type = "NoteStar";
      note.duration = 0.0;
    }
  }
}

// Lights follow the drums; flames ride the holds.
void AssignLights(std::vector<DraftNote>& notes, const MusicFacts& music) {
  for (std::size_t i = 0; i < notes.size(); ++i) {
    auto& note = notes[i];
    const bool crash = music.DrumAt(note.beat, DrumKit::Crash);
    // The first match below wins, so note types and chain ends take precedence over drum hits.
    // Middle chain members fall through to the crash, kick and snare tests like ordinary notes,
    // and a note matching nothing keeps "None".
    const bool endsChain =
        note.chain >= 0 && (i + 1 == notes.size() || notes[i + 1].chain != note.chain);
    if (note.type == "NoteLarge")
      note.attribute = "Fire";
    else if (note.type == "NoteStar")
      note.attribute = crash ? "Explotion" : "Splash";
    else if (note.type == "NoteConnected")
      note.attribute = "Ray";
    else if (endsChain)
      note.attribute = "SuperRay";
    else if (crash)
      note.attribute = "Splash";
    // Lights mark the bar's downbeat and the beats, not every drum hit.
    else if (OnGrid(note.beat, music.barBeats) && music.DrumAt(note.beat, DrumKit::Kick))
      note.attribute = "Drum";
    else if (OnGrid(note.beat, 1.0) && music.DrumAt(note.beat, DrumKit::Snare))
      note.attribute = "Redoblante";
  }
}

// Ids in time order; chain members link to their neighbours both ways.
nlohmann::ordered_json ToJson(const std::vector<DraftNote>& notes) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const auto& note = notes[i];
    // Ids start at 1 because 0 stands for "no link" in the two link fields. For a chain on ids 5,
    // 6 and 7, note 6 has noteIdTo 7 and noteParentId 5, while note 7 has noteIdTo 0. This works
    // only while chain members are adjacent in the list.
    const int id = static_cast<int>(i) + 1;
    const bool linkedBefore = note.chain >= 0 && i > 0 && notes[i - 1].chain == note.chain;
    const bool linkedAfter =
        note.chain >= 0 && i + 1 < notes.size() && notes[i + 1].chain == note.chain;
    list.push_back({{"id", id},
                    {"stringPos", note.stringPos},
                    {"time", Round6(note.time)},
                    {"type", note.type},
                    {"duration", note.duration},
                    {"attribute", note.attribute},
                    {"noteIdTo", linkedAfter ? id + 1 : 0},
                    {"noteParentId", linkedBefore ? id - 1 : 0}});
  }
  return list;
}

}  // namespace

ChartDrafter::Difficulty ChartDrafter::DifficultyFromName(const std::string& name) {
  if (name == "easy") return Difficulty::Easy;
  if (name == "medium") return Difficulty::Medium;
  if (name == "hard") return Difficulty::Hard;
  throw std::runtime_error("difficulty is easy, medium or hard: " + name);
}

const char* ChartDrafter::VersionName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "EasyDifficulty";
    case Difficulty::Medium:
      return "MediumDifficulty";
    default:
      return "HardDifficulty";
  }
}

nlohmann::ordered_json ChartDrafter::Draft(const Score& score, Difficulty difficulty,
                                           const std::string& track) const {
  // An explicit track replaces the score's chart track and also turns fills off.
  const std::string chartTrack = track.empty() ? score.chartTrack : track;
  if (!score.FindTrack(chartTrack))
    throw std::runtime_error("no track to chart: '" + chartTrack + "'");
  const auto timeline = score.Timeline();
  const MusicFacts music(score, timeline, difficulty);

  auto onsets = CollectOnsets(timeline, chartTrack);
  if (difficulty != Difficulty::Easy && track.empty()) {
    // Each pass treats the result of the previous one as the main line, so a fill listed earlier
    // wins where two overlap.
    for (const auto& fill : score.chartFill)
      onsets = MergeFill(onsets, CollectOnsets(timeline, fill));
  }
  auto notes = ThinOnsets(onsets, music);
  AssignStrings(notes, music);
  PlaceChains(notes, music);
  PlaceStars(notes, music);
  AssignLights(notes, music);
  return {{"versionName", VersionName(difficulty)}, {"notes", ToJson(notes)}};
}

}  // namespace sqg
