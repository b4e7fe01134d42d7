/*
 * Turns score text into a Score in one pass over its lines. A top-level keyword either sets a
 * field or opens a block; a block reader gathers the lines up to the block's end and leaves the
 * line index there, so the main loop carries on after it. Names used in blocks are checked at
 * once, so tracks must stand before their patterns, patterns before sections and sections before
 * the song. Errors thrown while lines are read are caught in the main loop and given the number of
 * the line last marked as current.
 */
#include "tools/synth/ScoreParser.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "tools/synth/DrumKit.hpp"

namespace sqg {
namespace {

// Splits on runs of whitespace, which also drops a carriage return left at a line's end; a blank
// line gives an empty list.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// A comment starts with '#' at the start of a word, so sharps like F#3 stay notes.
std::string StripComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // isspace needs a value in the unsigned char range, so the cast guards against negative chars
    // from non-ASCII text.
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return line.substr(0, i);
    }
  }
  return line;
}

double ToNumber(const std::string& text, const std::string& what) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    // stod stops at the first character it cannot use, so the whole text must have been consumed:
    // "12x" yields 12 with used at 2 and falls through to the throw, as does a value out of range.
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw std::runtime_error(fmt::format("{} is not a number: '{}'", what, text));
}

// "x2" -> 2; "+5"/"-3" -> transpose.
void ReadPartModifiers(const std::vector<std::string>& words, std::size_t from, int& repeats,
                       int& transpose) {
  // Modifiers that are not given leave the caller's values alone, and a later word of the same
  // kind replaces an earlier one.
  for (std::size_t i = from; i < words.size(); ++i) {
    const auto& word = words[i];
    if (word.size() > 1 && word[0] == 'x') {
      // The cast drops the fraction before the check, so x0.5 becomes 0 and is refused.
      repeats = static_cast<int>(ToNumber(word.substr(1), "repeat count"));
      if (repeats < 1) throw std::runtime_error("repeat count must be at least 1");
    } else if (word[0] == '+' || word[0] == '-') {
      transpose = static_cast<int>(ToNumber(word, "transpose"));
    } else {
      throw std::runtime_error(fmt::format("unexpected word '{}'", word));
    }
  }
}

// Holds the state of a single parse. Read moves the score out at the end, so a Reader serves for
// one call.
class Reader {
 public:
  explicit Reader(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) m_lines.push_back(line);
  }

  Score Read() {
    for (m_index = 0; m_index < m_lines.size(); ++m_index) {
      // Block readers move this on to their body lines through Enter, so it is set again for each
      // top-level line.
      m_current = m_index;
      try {
        ReadTopLevel(SplitWords(StripComment(m_lines[m_index])));
      } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("line {}: {}", m_current + 1, error.what()));
      }
    }
    // Runs after the loop, once all tracks are known, so a chart line may come before the track it
    // names. Errors from here carry no line number.
    Check();
    // A member is not moved implicitly on return; without std::move the whole score would be
    // copied.
    return std::move(m_score);
  }

 private:
  void ReadTopLevel(const std::vector<std::string>& words) {
    if (words.empty()) return;
    const auto& key = words[0];
    if (key == "title") {
      // Works on the raw line, since splitting would lose the spacing and comment stripping would
      // cut a title that holds " #". The first and last quotes count, so quotes between them stay
      // part of the title.
      const auto& line = m_lines[m_index];
      const auto open = line.find('"');
      const auto close = line.rfind('"');
      if (open == std::string::npos || close == open)
        throw std::runtime_error("title needs quotes");
      m_score.title = line.substr(open + 1, close - open - 1);
    } else if (key == "tempo") {
      m_score.tempo = ToNumber(Arg(words, 1), "tempo");
      if (m_score.tempo <= 0) throw std::runtime_error("tempo must be positive");
    } else if (key == "time") {
      const auto& sig = Arg(words, 1);
      const auto slash = sig.find('/');
      if (slash == std::string::npos) throw std::runtime_error("time signature looks like 4/4");
      // BeatsPerBar is used while patterns and sections are being read, so this line affects the
      // blocks after it. 6/8 gives 6 * 4 / 8 = 3 quarter-note beats a bar.
      m_score.beatsPerBar = static_cast<int>(ToNumber(sig.substr(0, slash), "time signature"));
      m_score.beatUnit = static_cast<int>(ToNumber(sig.substr(slash + 1), "time signature"));
      if (m_score.beatsPerBar <= 0 || m_score.beatUnit <= 0)
        throw std::runtime_error("bad time signature");
    } else if (key == "seed") {
      m_score.seed = static_cast<unsigned>(ToNumber(Arg(words, 1), "seed"));
    } else if (key == "tail") {
      m_score.tailSeconds = ToNumber(Arg(words, 1), "tail");
      if (m_score.tailSeconds < 0) throw std::runtime_error("tail cannot be negative");
    } else if (key == "level") {
      m_score.level = ToNumber(Arg(words, 1), "level");
      if (m_score.level <= 0 || m_score.level > 1)
        throw std::runtime_error("level is above 0 and at most 1");
    } else if (key == "loop") {
      m_score.loop = true;
    } else if (key == "chart") {
      m_score.chartTrack = Arg(words, 1);
    } else if (key == "chart-grid") {
      for (int d = 0; d < 3; ++d) {
        m_score.chartGrid[d] = ToNumber(Arg(words, d + 1), "chart grid");
        if (m_score.chartGrid[d] <= 0) throw std::runtime_error("chart grid must be positive");
      }
    } else if (key == "chart-fill") {
      // Appends, so several chart-fill lines add up instead of replacing one another.
      m_score.chartFill.insert(m_score.chartFill.end(), words.begin() + 1, words.end());
    } else if (key == "highlight") {
      m_score.highlights.insert(m_score.highlights.end(), words.begin() + 1, words.end());
    } else if (key == "track") {
      ReadTrack(words);
    } else if (key == "pattern") {
      ReadPattern(words);
    } else if (key == "section") {
      ReadSection(words);
    } else if (key == "song") {
      ReadSong();
    } else {
      throw std::runtime_error(fmt::format("unknown keyword '{}'", key));
    }
  }

  static const std::string& Arg(const std::vector<std::string>& words, std::size_t i) {
    // Turns a missing value into a readable error instead of an access past the end. words[0]
    // exists because callers pass non-empty lines.
    if (i >= words.size())
      throw std::runtime_error(fmt::format("'{}' needs more values", words[0]));
    return words[i];
  }

  void ReadTrack(const std::vector<std::string>& words) {
    TrackDef track;
    track.name = Arg(words, 1);
    track.instrument = Arg(words, 2);
    static const std::vector<std::string> kInstruments = {"guitar", "bass", "pad",  "keys",
                                                          "lead",   "bell", "blip", "drums"};
    if (std::find(kInstruments.begin(), kInstruments.end(), track.instrument) ==
        kInstruments.end()) {
      throw std::runtime_error(fmt::format("unknown instrument '{}'", track.instrument));
    }
    if (m_score.FindTrack(track.name))
      throw std::runtime_error("track defined twice: " + track.name);
    // Options are name and value pairs from the fourth word on. The value is read before the name
    // is checked, so a lone trailing word fails for want of a value.
    for (std::size_t i = 3; i < words.size(); i += 2) {
      const auto& option = words[i];
      const double value = ToNumber(Arg(words, i + 1), option);
      if (option == "vol")
        track.volume = value;
      else if (option == "pan")
        track.pan = value;
      else if (option == "reverb")
        track.reverb = value;
      else if (option == "delay")
        track.delay = value;
      else if (option == "drive")
        track.drive = value;
      else if (option == "cutoff")
        track.cutoff = value;
      else if (option == "gate")
        track.gate = value;
      else if (option == "transpose")
        track.transpose = static_cast<int>(value);
      else
        throw std::runtime_error(fmt::format("unknown track option '{}'", option));
    }
    m_score.tracks.push_back(track);
  }

  // Keeps a line's position beside its words, because the whole block has been read past by the
  // time they are interpreted.
  struct BodyLine {
    std::size_t index;
    std::vector<std::string> words;
  };

  // Collects the lines up to the matching "end".
  std::vector<BodyLine> BlockBody() {
    std::vector<BodyLine> body;
    // Starts after the header and returns with the index on "end", which the main loop then steps
    // over. Empty lines are skipped, so words[0] exists for each body line. If the text runs out,
    // m_current still points at the header and the error is reported there.
    for (++m_index; m_index < m_lines.size(); ++m_index) {
      auto words = SplitWords(StripComment(m_lines[m_index]));
      if (words.empty()) continue;
      if (words[0] == "end") return body;
      body.push_back({m_index, std::move(words)});
    }
    throw std::runtime_error("block has no 'end'");
  }

  // Errors from here on are reported at this body line.
  const std::vector<std::string>& Enter(const BodyLine& line) {
    m_current = line.index;
    return line.words;
  }

  void ReadPattern(const std::vector<std::string>& words) {
    Pattern pattern;
    pattern.name = Arg(words, 1);
    pattern.track = Arg(words, 2);
    const TrackDef* track = m_score.FindTrack(pattern.track);
    if (!track) throw std::runtime_error("pattern for an unknown track: " + pattern.track);
    if (m_score.patterns.count(pattern.name))
      throw std::runtime_error("pattern defined twice: " + pattern.name);
    double bars = 1.0;
    // Matters to drum grids alone; a melody's length is the sum of its notes and rests.
    if (words.size() >= 5 && words[3] == "bars") bars = ToNumber(words[4], "bars");
    const std::size_t header = m_current;
    const auto body = BlockBody();
    if (track->instrument == "drums") {
      ReadDrumGrid(pattern, body, bars * m_score.BeatsPerBar());
    } else {
      ReadMelody(pattern, body);
    }
    // Enter has moved the error position into the body, but the length check below concerns the
    // pattern as a whole.
    m_current = header;
    // Phrases must fill whole bars; a stray note length would shift every
    // later part off the beat grid the charts rely on.
    const double barsLong = pattern.lengthBeats / m_score.BeatsPerBar();
    // The tolerance absorbs rounding from summed lengths such as triplets. In 4/4, 14 eighths last
    // 7 beats or 1.75 bars and are refused; an empty melody fails the first test.
    if (pattern.lengthBeats <= 0.0 || std::fabs(barsLong - std::round(barsLong)) > 1e-6) {
      throw std::runtime_error(fmt::format("pattern {} lasts {} beats, not whole bars",
                                           pattern.name, pattern.lengthBeats));
    }
    // std::move is only a cast, so the name is still intact when it serves as the key; the
    // contents move during the assignment.
    m_score.patterns[pattern.name] = std::move(pattern);
  }

  void ReadDrumGrid(Pattern& pattern, const std::vector<BodyLine>& body, double beats) {
    pattern.lengthBeats = beats;
    for (const auto& line : body) {
      const auto& words = Enter(line);
      const int piece = DrumKit::PieceIndex(words[0]);
      std::string steps;
      for (std::size_t i = 1; i < words.size(); ++i) {
        for (char c : words[i]) {
          if (c != '|') steps += c;
        }
      }
      if (steps.empty()) throw std::runtime_error("drum line without steps: " + words[0]);
      // Each row divides the same length by its own step count, so rows of different resolution
      // can mix: over 4 beats, 16 steps lie 0.25 beats apart and 12 steps a third of a beat.
      const double step = beats / static_cast<double>(steps.size());
      for (std::size_t i = 0; i < steps.size(); ++i) {
        double velocity = 0.0;
        switch (steps[i]) {
          case '.':
            break;
          case 'x':
            velocity = 0.85;
            break;
          case 'X':
            velocity = 1.0;
            break;
          case 'o':
            velocity = 0.45;
            break;
          default:
            throw std::runtime_error(fmt::format("drum step '{}' is not . x X o", steps[i]));
        }
        if (velocity > 0.0) {
          pattern.notes.push_back({i * step, step, step, piece, velocity});
        }
      }
    }
    // Rows were added one drum line after another. This merges them into time order and keeps row
    // order for hits on the same beat.
    std::stable_sort(pattern.notes.begin(), pattern.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.beat < b.beat; });
  }

  void ReadMelody(Pattern& pattern, const std::vector<BodyLine>& body) {
    double beat = 0.0;
    // Lives outside the loops, so a length stays in force until another is given, across lines
    // too. Velocity is reset for each token.
    double length = 1.0;
    for (const auto& bodyLine : body) {
      const auto& words = Enter(bodyLine);
      for (const auto& token : words) {
        if (token == "|") continue;
        std::string notes = token;
        double velocity = 0.85;
        const auto at = notes.find('@');
        if (at != std::string::npos) {
          velocity = ToNumber(notes.substr(at + 1), "velocity");
          notes = notes.substr(0, at);
        }
        const auto colon = notes.find(':');
        if (colon != std::string::npos) {
          length = ScoreParser::LengthFromToken(notes.substr(colon + 1));
          notes = notes.substr(0, colon);
        }
        // Both marks add no note but still take up time, and a length written on them carries over
        // to later tokens.
        if (notes != "r" && notes != "-") {
          std::size_t start = 0;
          // Letting start equal the size makes a trailing plus yield an empty name, which
          // PitchFromName refuses. Chord notes share one beat, which advances once after the loop.
          while (start <= notes.size()) {
            const auto plus = notes.find('+', start);
            const auto name =
                notes.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            pattern.notes.push_back(
                {beat, length, length, ScoreParser::PitchFromName(name), velocity});
            if (plus == std::string::npos) break;
            start = plus + 1;
          }
        }
        beat += length;
      }
    }
    pattern.lengthBeats = beat;
  }

  void ReadSection(const std::vector<std::string>& words) {
    Section section;
    section.name = Arg(words, 1);
    if (m_score.sections.count(section.name))
      throw std::runtime_error("section defined twice: " + section.name);
    for (const auto& bodyLine : BlockBody()) {
      const auto& line = Enter(bodyLine);
      if (line[0] == "bars") {
        // Converted with the time signature in force at this point; 1.5 bars of 4/4 are stored as
        // 6 beats.
        section.forcedBeats = ToNumber(Arg(line, 1), "bars") * m_score.BeatsPerBar();
        if (section.forcedBeats <= 0)
          throw std::runtime_error("a section lasts at least part of a bar");
        continue;
      }
      SectionPart part;
      if (line[0] == "rest") {
        // rest TRACK BARS
        part.track = Arg(line, 1);
        if (!m_score.FindTrack(part.track))
          throw std::runtime_error("rest for an unknown track: " + part.track);
        part.restBeats = ToNumber(Arg(line, 2), "rest bars") * m_score.BeatsPerBar();
        if (part.restBeats <= 0) throw std::runtime_error("a rest lasts at least part of a bar");
        section.parts.push_back(part);
        continue;
      }
      part.pattern = line[0];
      if (!m_score.patterns.count(part.pattern))
        throw std::runtime_error("unknown pattern: " + part.pattern);
      // Copied from the pattern so that Score can advance the right track's cursor from the part
      // alone.
      part.track = m_score.patterns.at(part.pattern).track;
      ReadPartModifiers(line, 1, part.repeats, part.transpose);
      section.parts.push_back(part);
    }
    m_score.sections[section.name] = std::move(section);
  }

  void ReadSong() {
    for (const auto& bodyLine : BlockBody()) {
      const auto& line = Enter(bodyLine);
      ArrangementEntry entry;
      entry.section = line[0];
      if (!m_score.sections.count(entry.section))
        throw std::runtime_error("unknown section: " + entry.section);
      // Exists because the shared modifier reader needs a place to store it; a song entry cannot
      // carry a transpose, so a non-zero one is refused.
      int transpose = 0;
      ReadPartModifiers(line, 1, entry.repeats, transpose);
      if (transpose != 0) throw std::runtime_error("a song entry takes only a repeat count");
      m_score.arrangement.push_back(entry);
    }
  }

  void Check() const {
    if (m_score.arrangement.empty()) throw std::runtime_error("score has no song block");
    if (!m_score.chartTrack.empty() && !m_score.FindTrack(m_score.chartTrack)) {
      throw std::runtime_error("chart track is not a track: " + m_score.chartTrack);
    }
    for (const auto& fill : m_score.chartFill) {
      if (!m_score.FindTrack(fill))
        throw std::runtime_error("chart-fill track is not a track: " + fill);
    }
  }

  std::vector<std::string> m_lines;
  std::size_t m_index = 0;    // line being read
  std::size_t m_current = 0;  // line errors are reported at
  Score m_score;
};

}  // namespace

Score ScoreParser::Parse(const std::string& text) {
  return Reader(text).Read();
}

Score ScoreParser::ParseFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open score: " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Parse(text.str());
  } catch (const std::exception& error) {
    // Puts the file name before the message, which for errors in the text usually starts with the
    // line already.
    throw std::runtime_error(path.filename().string() + ": " + error.what());
  }
}

int ScoreParser::PitchFromName(const std::string& name) {
  if (name.empty()) throw std::runtime_error("empty note name");
  if (std::isdigit(static_cast<unsigned char>(name[0])))
    return static_cast<int>(ToNumber(name, "note"));
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') throw std::runtime_error("not a note name: " + name);
  int pitchClass = kSteps[letter - 'A'];
  std::size_t i = 1;
  // The letter is already taken, so a b here is a flat: bb3 is B at 11 minus 1, giving 12 * 4 + 10
  // = 58.
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    pitchClass += name[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= name.size()) throw std::runtime_error("note needs an octave: " + name);
  const int octave = static_cast<int>(ToNumber(name.substr(i), "octave"));
  // The pitch class may leave 0 to 11 and still land right: B#3 is 48 + 12 = 60, the same as C4.
  // Octave -1 starts at note 0.
  return 12 * (octave + 1) + pitchClass;
}

double ScoreParser::LengthFromToken(const std::string& token) {
  std::string digits = token;
  double factor = 1.0;
  // The suffix must go before the number is read, as stod would take "8." as a plain 8. One suffix
  // is removed, so a dot and a t do not combine.
  if (!digits.empty() && digits.back() == '.') {
    factor = 1.5;
    digits.pop_back();
  } else if (!digits.empty() && digits.back() == 't') {
    factor = 2.0 / 3.0;
    digits.pop_back();
  }
  const double division = ToNumber(digits, "note length");
  if (division <= 0) throw std::runtime_error("note length must be positive");
  // The division counts parts of a whole note of 4 beats, so "16." is 4 / 16 * 1.5 = 0.375 beats
  // and "4t" is 2/3.
  return 4.0 / division * factor;
}

}  // namespace sqg
