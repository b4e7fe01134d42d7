// Scores generated charts against the human charts of a song pack: for every
// song and difficulty the generated note onsets are matched one-to-one with
// the pack's onsets at +-50 ms and +-100 ms, beside the same figures for
// aubio's default onsets put through the same note gaps.
//
// With --grid the detector is tuned leave-one-song-out: every song is scored
// with the settings that did best on the other songs, so the figures say how
// the tuning does on music it has not seen.
#include <fmt/format.h>
#include <samplerate.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "bench/songs/BeatEvaluation.hpp"
#include "bench/songs/MixedSong.hpp"
#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatNoteGenerator.hpp"
#include "tools/fof/FofImporter.hpp"

namespace fs = std::filesystem;
using namespace sqg;

namespace {

// Charts, generated onsets and scores are all held in arrays of this size, indexed by difficulty 0
// to 2. The --density table formats its three columns by hand, so it has to change along with this
// number.
constexpr int kDifficulties = 3;

// Writes one named value into s through tables that map a name to a pointer to the field. The
// tables are built on each call because the pointers belong to this particular s. A name in
// neither table leaves s unchanged and returns false, which the callers turn into an error
// message.
bool ApplySetting(BeatDetector::Settings& s, const std::string& name, double value) {
  std::map<std::string, double*> doubles{
      {"meanSeconds", &s.meanSeconds},
      {"minInterval", &s.minInterval},
      {"mergeSeconds", &s.mergeSeconds},
      {"timeOffset", &s.timeOffset},
      {"preMaxSeconds", &s.preMaxSeconds},
      {"localMeanSeconds", &s.localMeanSeconds},
      {"localRatio", &s.localRatio},
      {"compression", &s.compression},
      {"classifyRatio", &s.classifyRatio},
      {"maskBefore", &s.maskBefore},
      {"maskAfter", &s.maskAfter},
      {"maskRatio", &s.maskRatio},
      {"energy.low", &s.energy.lowHz},
      {"energy.high", &s.energy.highHz},
      {"energy.ratio", &s.energy.ratio},
      {"energy.floor", &s.energy.floor},
      {"kick.low", &s.kick.lowHz},
      {"kick.high", &s.kick.highHz},
      {"kick.ratio", &s.kick.ratio},
      {"kick.floor", &s.kick.floor},
      {"snare.low", &s.snare.lowHz},
      {"snare.high", &s.snare.highHz},
      {"snare.ratio", &s.snare.ratio},
      {"snare.floor", &s.snare.floor},
      {"hihat.low", &s.hihat.lowHz},
      {"hihat.high", &s.hihat.highHz},
      {"hihat.ratio", &s.hihat.ratio},
      {"hihat.floor", &s.hihat.floor},
      {"gridWeight", &s.gridWeight},
      {"gridHistorySeconds", &s.gridHistorySeconds},
      {"gridMinPeriod", &s.gridMinPeriod},
      {"gridMaxPeriod", &s.gridMaxPeriod},
      {"energy.quantile", &s.energy.quantile},
      {"snare.quantile", &s.snare.quantile},
  };
  // Whole-number settings arrive as double and are cut, not rounded: hop=512.9 stores 512.
  std::map<std::string, int*> ints{{"window", &s.windowSize},
                                   {"hop", &s.hopSize},
                                   {"fluxLag", &s.fluxLag},
                                   {"maxFilterBins", &s.maxFilterBins},
                                   {"gridBeats", &s.gridBeats}};
  if (auto it = doubles.find(name); it != doubles.end()) {
    *it->second = value;
    return true;
  }
  if (auto it = ints.find(name); it != ints.end()) {
    *it->second = static_cast<int>(value);
    return true;
  }
  return false;
}

// Splits at the first separator only, so "a=b=c" gives "a" and "b=c". Without a separator the
// second part is empty, which callers read as a missing value or as the end of a list.
std::pair<std::string, std::string> SplitAt(const std::string& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at + 1)};
}

// Converts the clip to float, runs libsamplerate over it in one call and converts the result back
// to 16 bits. The channel count stays the same and the samples stay interleaved.
AudioClipPtr Resampled(const AudioClip& clip, int rate) {
  const auto in = clip.Data();
  std::vector<float> source(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) source[i] = in[i] / 32768.0f;
  const double ratio = static_cast<double>(rate) / clip.Frequency();
  // Room for the expected frames plus 16 spare ones, times the channels: 44,100 frames going from
  // 44.1 to 48 kHz get room for about 48,016 frames.
  std::vector<float> target(
      static_cast<std::size_t>(static_cast<double>(clip.Samples()) * ratio + 16) *
      static_cast<std::size_t>(clip.Channels()));
  SRC_DATA data{};
  data.data_in = source.data();
  data.input_frames = clip.Samples();
  data.data_out = target.data();
  data.output_frames = static_cast<long>(target.size()) / clip.Channels();
  data.src_ratio = ratio;
  if (src_simple(&data, SRC_SINC_FASTEST, clip.Channels()) != 0)
    throw std::runtime_error("resampling failed");
  // Only the frames the converter reports as made are copied, so the unused room at the end of
  // target does not become silence at the end of the clip.
  std::vector<std::int16_t> samples(
      static_cast<std::size_t>(data.output_frames_gen * clip.Channels()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // A sinc filter can overshoot full scale, and even 1.0 scales to 32768, one more than 16 bits
    // can hold. The clamp makes such peaks 32767 before the cast.
    samples[i] = static_cast<std::int16_t>(std::clamp(target[i] * 32768.0f, -32768.0f, 32767.0f));
  }
  return std::make_shared<AudioClip>("resampled", rate, clip.Channels(), std::move(samples));
}

// One loaded song. The human times are in seconds, as the pack gives them, without
// --reference-shift. The wav path is set only when an outside program has to read the mix. After
// loading, tasks on several threads read the same Song, so it must not change any more.
struct Song {
  std::string code;
  double length = 0.0;
  AudioClipPtr mix;
  fs::path wav;
  std::array<std::vector<double>, kDifficulties> human;
};

// One chart matched at both tolerances. Objective is the figure that the grid search adds up over
// songs, so it weighs the strict and the loose match equally.
struct ChartScore {
  OnsetScore s50;
  OnsetScore s100;
  double Objective() const { return s50.F() + s100.F(); }
};
using SongScore = std::array<ChartScore, kDifficulties>;

// The note rules applied to detector events raised at the given source
// times, as the game and `sqguitar generate` apply them.
std::vector<double> NoteTimes(const std::vector<std::pair<int, double>>& raised, int difficulty,
                              double length) {
  BeatNoteGenerator generator;
  generator.Start(difficulty, static_cast<float>(length));
  std::vector<double> times;
  for (const auto& [kind, time] : raised) {
    const auto t = static_cast<float>(time);
    // The generator asks for the current time through a function; here it gets the time the event
    // was raised, so no real clock is involved.
    generator.OnBeat(
        kind, [t] { return t; },
        [&](const GeneratedNote& note) {
          // Notes that share a time count as one onset: 1.0, 1.0, 1.5 becomes 1.0, 1.5. Only the
          // last kept time is compared, which is enough for equal times that follow each other.
          if (times.empty() || note.time != times.back()) times.push_back(note.time);
        });
  }
  return times;
}

// Matches each difficulty's generated times with the human ones at both tolerances. A positive
// shift moves the human notes later and leaves the generated ones where they are.
SongScore Score(const Song& song, const std::array<std::vector<double>, kDifficulties>& generated,
                double shift) {
  SongScore score;
  for (int d = 0; d < kDifficulties; ++d) {
    // The shift is applied to a copy, since other tasks may be scoring the same song under other
    // settings at the same moment.
    std::vector<double> human = song.human[static_cast<std::size_t>(d)];
    for (double& t : human) t += shift;
    const auto ref = Onsets(human);
    const auto gen = Onsets(generated[static_cast<std::size_t>(d)]);
    score[static_cast<std::size_t>(d)] = {MatchOnsets(gen, ref, 0.050),
                                          MatchOnsets(gen, ref, 0.100)};
  }
  return score;
}

// The detector over the whole clip on a virtual clock at `fps`, with the
// note rules of `difficulty` on what it raised and when.
std::vector<double> Generate(const Song& song, const BeatDetector::Settings& settings,
                             int difficulty, double fps, bool rawEvents) {
  // The detector's settings depend on the difficulty, so each difficulty needs its own pass over
  // the song and one pass cannot serve all three.
  BeatDetector detector(BeatNoteGenerator::DetectorSettings(difficulty, settings));
  std::vector<std::pair<int, double>> raised;
  std::vector<double> events;
  double sourceTime = 0.0;
  // The callback holds sourceTime by reference, so an event is stamped with the frame during which
  // it was raised, not with its own time. At 60 fps an event raised in frame 61 gets 61/60, about
  // 1.017 s, even if event.time is earlier. The detector's own times are kept separately for
  // --raw-events.
  detector.SetCallback([&](const BeatEvent& event) {
    raised.emplace_back(static_cast<int>(event.kind), static_cast<float>(sourceTime));
    events.push_back(event.time);
  });
  const AudioClip& clip = *song.mix;
  detector.Start(
      [&clip](std::int64_t first, std::span<float> out) { return clip.ReadMonoFrames(first, out); },
      clip.Frequency());
  const double length = clip.Length();
  // Rounding up and including the last frame makes the clock reach the end of the clip. A 10.01 s
  // song at 60 fps gives 601 frames, and the last, at 10.017 s, is held to 10.01 s.
  const auto frames = static_cast<std::int64_t>(std::ceil(length * fps));
  for (std::int64_t k = 0; k <= frames; ++k) {
    sourceTime = static_cast<float>(std::min(length, static_cast<double>(k) / fps));
    detector.Update(sourceTime);
  }
  // Raw events skip the note gaps and the other note rules, so they show the detector by itself.
  return rawEvents ? events : NoteTimes(raised, difficulty, length);
}

std::array<std::vector<double>, kDifficulties> Generate(const Song& song,
                                                        const BeatDetector::Settings& settings,
                                                        double fps, bool rawEvents) {
  std::array<std::vector<double>, kDifficulties> out;
  for (int d = 0; d < kDifficulties; ++d)
    out[static_cast<std::size_t>(d)] = Generate(song, settings, d, fps, rawEvents);
  return out;
}

// The median of the pulse periods the detector finds over the song, sampled
// once a second of source time.
double MedianPulsePeriod(const Song& song, const BeatDetector::Settings& settings) {
  // Difficulty 0 stands for the whole song here: one period is found per song and applied to all
  // three charts.
  BeatDetector detector(BeatNoteGenerator::DetectorSettings(0, settings));
  const AudioClip& clip = *song.mix;
  detector.Start(
      [&clip](std::int64_t first, std::span<float> out) { return clip.ReadMonoFrames(first, out); },
      clip.Frequency());
  std::vector<double> periods;
  for (double t = 0.0; t < clip.Length(); t += 1.0) {
    detector.Update(t);
    // Seconds in which the detector reports no pulse are left out, as their zeros would pull the
    // median down.
    if (detector.PulsePeriod() > 0.0) periods.push_back(detector.PulsePeriod());
  }
  // A song without a pulse gets 0, which makes its notes-per-period columns 0 as well.
  if (periods.empty()) return 0.0;
  std::sort(periods.begin(), periods.end());
  return periods[periods.size() / 2];
}

// Runs a shell command and reads one number from the start of each line it prints. The call
// returns once the output has ended.
std::vector<double> ReadTimes(const std::string& command) {
  // The deleter closes the pipe and waits for the command to finish, also when a line fails to
  // parse and std::stod throws.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::vector<double> times;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) times.push_back(std::stod(buffer.data()));
  return times;
}

// Note times of the charts printed by `sqguitar generate --times`.
std::array<std::vector<double>, kDifficulties> GenerateWithCommand(const std::string& command,
                                                                   const Song& song, double fps) {
  std::array<std::vector<double>, kDifficulties> out;
  for (int d = 0; d < kDifficulties; ++d) {
    // The program reads the same mixed WAV that was written at loading, so gain and resampling
    // apply to it too. The quotes keep paths with spaces in one piece.
    out[static_cast<std::size_t>(d)] =
        ReadTimes(fmt::format("'{}' generate --audio '{}' --difficulty {} --fps {} --times",
                              command, song.wav.string(), d, fps));
  }
  return out;
}

// aubio's onset tool at its defaults (HFC), each onset taken as an event
// under the same note rules.
std::array<std::vector<double>, kDifficulties> AubioOnsets(const Song& song) {
  // The tool runs once per song, and its onsets then pass through the note rules of each
  // difficulty. All of them are given kind 0, as the tool prints times without a kind.
  std::vector<std::pair<int, double>> raised;
  for (double t : ReadTimes(fmt::format("aubioonset -i '{}'", song.wav.string())))
    raised.emplace_back(0, t);
  std::array<std::vector<double>, kDifficulties> out;
  for (int d = 0; d < kDifficulties; ++d)
    out[static_cast<std::size_t>(d)] = NoteTimes(raised, d, song.length);
  return out;
}

// The share of a chart's onsets that a chart under the note gap `gap`
// could hold at most: keeping every onset more than the gap after the last
// kept one keeps the most of them, so no generated chart can recall more.
// Times are compared in float, as the note rules compare them: charts on a
// tempo grid have many notes exactly one gap apart.
double GapCeiling(const std::vector<double>& onsets, float gap) {
  // An empty chart has nothing that could be missed, so its ceiling is full.
  if (onsets.empty()) return 1.0;
  std::size_t kept = 0;
  // Far enough before the song that the first onset is kept whatever the gap is.
  float last = -1.0e9f;
  for (double onset : onsets) {
    const auto t = static_cast<float>(onset);
    // The comparison is strict, so a note exactly one gap later is dropped. With a gap of 0.25 and
    // onsets at 0, 0.25, 0.5 and 0.75, those at 0 and 0.5 are kept and the ceiling is 0.5.
    if (t - last > gap) {
      ++kept;
      last = t;
    }
  }
  return static_cast<double>(kept) / static_cast<double>(onsets.size());
}

// Takes its list by value because it sorts it. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One point of the grid. The label is for printing, while the values by axis name let main group
// the points that agree on some of the axes.
struct Config {
  BeatDetector::Settings settings;
  std::string label;
  // The grid's value of each axis, by axis name.
  std::map<std::string, std::string> values;
};

// Every combination of the grid's values on top of the base settings.
std::vector<Config> Expand(const BeatDetector::Settings& base,
                           const std::vector<std::string>& grid) {
  // Starting from the base alone means that an empty grid returns exactly one config, which main
  // takes as no tuning. Each axis then multiplies the list: axes of 2 and 3 values give 6 configs.
  std::vector<Config> configs{{base, "", {}}};
  for (const std::string& axis : grid) {
    const auto [name, values] = SplitAt(axis, '=');
    if (values.empty()) throw std::runtime_error("no values in --grid " + axis);
    std::vector<Config> next;
    for (const Config& c : configs) {
      std::string rest = values;
      // Takes one value off the front per turn: "1,2,3" leaves "2,3", then "3", then nothing,
      // which ends the loop.
      while (!rest.empty()) {
        auto [value, tail] = SplitAt(rest, ',');
        rest = tail;
        // Each value extends its own copy of c, so the values of one axis do not pile up on each
        // other.
        Config extended = c;
        if (!ApplySetting(extended.settings, name, std::stod(value)))
          throw std::runtime_error("unknown setting: " + name);
        extended.label += (extended.label.empty() ? "" : " ") + name + "=" + value;
        extended.values[name] = value;
        next.push_back(extended);
      }
    }
    configs = std::move(next);
  }
  return configs;
}

// Runs task(0) to task(count - 1) on up to `jobs` threads, and on one if jobs is below 1. It
// returns only after all threads have joined, so callers may read the results without a lock as
// long as each task writes only to its own slot.
template <typename Task>
void RunParallel(std::size_t count, int jobs, Task task) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < std::max(1, jobs); ++j) {
    workers.emplace_back([&] {
      // The counter hands out each index once, and a worker takes the next as soon as it is free,
      // so one long song does not hold up the others. A worker stops at its first index of count
      // or more.
      for (std::size_t i; (i = next++) < count;) task(i);
    });
  }
  for (auto& w : workers) w.join();
}

// Adds up charts for a mean in which each chart weighs the same, however many notes it has. The
// offsets are pooled instead, so their median is over matched notes and a long chart counts for
// more there.
struct Totals {
  std::array<double, 4> sums{};  // F50, P50, F100, P100
  std::vector<double> offsets;
  int charts = 0;
  void Add(const ChartScore& c) {
    sums[0] += c.s50.F();
    sums[1] += c.s50.Precision();
    sums[2] += c.s100.F();
    sums[3] += c.s100.Precision();
    offsets.insert(offsets.end(), c.s50.offsets.begin(), c.s50.offsets.end());
    ++charts;
  }
  // Index 0 is F at 50 ms and 2 is F at 100 ms; main compares songs by these two. No charts gives
  // 0 instead of a division by zero.
  double Mean(std::size_t i) const { return charts ? sums[i] / charts : 0.0; }
};

// The widths here have to match those in PrintRow and PrintMean, or the columns drift apart.
void PrintHeader(bool withAubio) {
  std::cout << fmt::format("{:<24} {:>4} {:>6} {:>6} {:>6} {:>6} {:>6} {:>8} {:>11}", "song",
                           "diff", "F50", "P50", "R50", "F100", "R100", "offset", "gen/ref");
  if (withAubio)
    std::cout << fmt::format("  | {:>6} {:>6} {:>6} {:>8} {:>5}", "hfcF50", "hfcP50", "hfcF100",
                             "offset", "gen");
  std::cout << "\n";
}

// Prints one chart, with the median offset turned from seconds into milliseconds. Without --aubio
// the pointer is null and the right-hand columns are left out.
void PrintRow(const std::string& song, int d, const ChartScore& c, const ChartScore* aubio,
              const std::string& note) {
  std::cout << fmt::format(
      "{:<24} {:>4} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>+6.1f}ms {:>5}/{:<5}",
      song.substr(0, 24), d, c.s50.F(), c.s50.Precision(), c.s50.Recall(), c.s100.F(),
      c.s100.Recall(), Median(c.s50.offsets) * 1000.0, c.s50.generated, c.s50.reference);
  if (aubio) {
    std::cout << fmt::format("  | {:>6.3f} {:>6.3f} {:>6.3f} {:>+6.1f}ms {:>5}", aubio->s50.F(),
                             aubio->s50.Precision(), aubio->s100.F(),
                             Median(aubio->s50.offsets) * 1000.0, aubio->s50.generated);
    // Being worse at either tolerance is enough for the mark.
    if (c.s50.F() < aubio->s50.F() || c.s100.F() < aubio->s100.F()) std::cout << " below";
  }
  if (!note.empty()) std::cout << "  " << note;
  std::cout << "\n";
}

// Prints in the columns of PrintRow, but the difficulty column holds the number of charts, and the
// recall columns stay blank because Totals keeps no recall.
void PrintMean(const std::string& label, const Totals& t, const Totals* aubio) {
  std::cout << fmt::format("{:<24} {:>4} {:>6.3f} {:>6.3f} {:>6} {:>6.3f} {:>6} {:>+6.1f}ms", label,
                           t.charts, t.Mean(0), t.Mean(1), "", t.Mean(2), "",
                           Median(t.offsets) * 1000.0);
  if (aubio)
    std::cout << fmt::format(" {:>11}  | {:>6.3f} {:>6.3f} {:>6.3f}", "", aubio->Mean(0),
                             aubio->Mean(1), aubio->Mean(2));
  std::cout << "\n";
}

}  // namespace

// Checks the settings, loads all songs, scores every config on every song and only then chooses
// and prints. Since the scores are all held in memory, tuning for each left-out song only adds up
// numbers and never runs the detector again.
int main(int argc, char** argv) {
  CLI::App app{"Scores generated charts against a song pack's human charts"};
  std::vector<std::string> packs{"/usr/share/games/fretsonfire/data/songs/muldjord"};
  std::string command;
  std::vector<std::string> settings;
  std::vector<std::string> grid;
  double fps = 60.0;
  bool quiet = false;
  bool rawEvents = false;
  bool aubio = false;
  bool perDifficulty = false;
  std::vector<std::string> perDifficultyAxes;
  int jobs = 8;
  double referenceShift = 0.0;
  std::string dumpDir;
  double gainDb = 0.0;
  int rate = 0;
  app.add_option(
      "--rate", rate,
      "Resample the mixed songs to this rate first (a player's files are not all 44.1 kHz)");
  app.add_option("--gain", gainDb,
                 "Level of the mixed songs in dB (a player's files are louder or quieter)");
  app.add_option("--dump", dumpDir,
                 "Write each chart's reference and generated onset times (shipped or first "
                 "settings) into this folder");
  app.add_option("packs", packs, "Pack folders (each holding song folders)");
  app.add_option("--sqguitar", command,
                 "Run this sqguitar program instead of the analysis in this process");
  // One value per use, so that pack folders may follow.
  app.add_option("--set", settings, "Detector setting name=value (in-process runs only)")
      ->allow_extra_args(false);
  app.add_option(
         "--grid", grid,
         "Tune leave-one-song-out over name=v1,v2,... (repeatable; every combination is tried)")
      ->allow_extra_args(false);
  app.add_option("--fps", fps);
  app.add_flag("--per-difficulty", perDifficulty, "With --grid: choose every axis per difficulty");
  app.add_option("--per-difficulty-axis", perDifficultyAxes,
                 "With --grid: choose this axis per difficulty, the others shared")
      ->allow_extra_args(false);
  app.add_option("--jobs", jobs, "Analyses run at once");
  app.add_flag("--quiet", quiet, "Print the means only");
  app.add_flag("--aubio", aubio, "Also score aubioonset's default onsets under the same note gaps");
  app.add_option("--reference-shift", referenceShift,
                 "Seconds added to every reference note (to test a chart's calibration)");
  bool density = false;
  app.add_flag("--density", density,
               "Print each chart's note rate, per second and per pulse period, and stop");
  app.add_flag("--raw-events", rawEvents,
               "Score the detector's events themselves, before the note rules");
  CLI11_PARSE(app, argc, argv);

  // The --set values go into the base before the grid is expanded, so a grid axis with the same
  // name overrides them.
  BeatDetector::Settings base;
  for (const std::string& s : settings) {
    const auto [name, value] = SplitAt(s, '=');
    // The empty check comes first because std::stod throws on empty text; "hop" without "=" ends
    // here as an unknown setting.
    if (value.empty() || !ApplySetting(base, name, std::stod(value))) {
      std::cerr << "unknown setting: " << s << "\n";
      return 2;
    }
  }
  std::vector<Config> configs;
  try {
    // Expanding the grid before loading makes a mistyped axis fail at once and not after all the
    // songs have been mixed.
    configs = Expand(base, grid);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }

  std::vector<fs::path> folders;
  for (const std::string& pack : packs) {
    for (const auto& entry : fs::directory_iterator(pack)) {
      if (entry.is_directory() && fs::exists(entry.path() / "notes.mid"))
        folders.push_back(entry.path());
    }
  }
  // Directory order is unspecified, so sorting keeps the rows in the same order from run to run.
  std::sort(folders.begin(), folders.end());
  if (folders.empty()) {
    std::cerr << "no songs found\n";
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / "sqg-evaluate-beats";
  fs::create_directories(scratch);
  // Sized before the threads start, so each fills its own element and the vector never moves.
  std::vector<Song> songs(folders.size());
  RunParallel(folders.size(), jobs, [&](std::size_t i) {
    const FofSong fof = FofImporter::ImportFolder(folders[i]);
    Song& song = songs[i];
    song.code = fof.code;
    // Decibels become an amplitude factor: 0 dB gives 1, and 6 dB gives about 2.
    song.mix = MixedSong::Mix(folders[i], fof.audioFiles,
                              static_cast<float>(std::pow(10.0, gainDb / 20.0)));
    // Resampling comes before the length is taken and the WAV is written, so everything later
    // works on the same audio.
    if (rate > 0) song.mix = Resampled(*song.mix, rate);
    song.length = song.mix->Length();
    for (int d = 0; d < kDifficulties; ++d) {
      for (const ImportedNote& n : fof.charts[static_cast<std::size_t>(d)].notes) {
        song.human[static_cast<std::size_t>(d)].push_back(n.time);
      }
    }
    if (!command.empty() || aubio) {
      song.wav = scratch / (song.code + ".wav");
      MixedSong::WriteWav(*song.mix, song.wav);
    }
  });

  // This report uses the base settings only; grid values have no effect on it.
  if (density) {
    std::vector<double> periods(songs.size());
    RunParallel(songs.size(), jobs,
                [&](std::size_t i) { periods[i] = MedianPulsePeriod(songs[i], base); });
    std::cout << fmt::format("{:<24} {:>7}  {:>20}  {:>20}  {:>20}\n", "song", "period",
                             "notes/s e m h", "notes/period e m h", "gap allows e m h");
    for (std::size_t i = 0; i < songs.size(); ++i) {
      // The span a chart can have notes in: after the lead-in, before the playable end.
      const double span = songs[i].length - BeatNoteGenerator::kIgnoreBefore -
                          BeatNoteGenerator::kPlayableEndMargin;
      std::array<double, kDifficulties> perSecond{};
      std::array<double, kDifficulties> ceiling{};
      for (int d = 0; d < kDifficulties; ++d) {
        const auto di = static_cast<std::size_t>(d);
        const auto onsets = Onsets(songs[i].human[di]);
        // For example, 400 onsets in a span of 200 s are 2 notes per second, and with a pulse
        // period of 0.5 s the table shows 1 note per period.
        perSecond[di] = static_cast<double>(onsets.size()) / span;
        ceiling[di] = GapCeiling(onsets, BeatNoteGenerator::kTimeBetweenNotes[di]);
      }
      std::cout << fmt::format(
          "{:<24} {:>6.3f}s  {:>6.2f}{:>7.2f}{:>7.2f}  {:>6.2f}{:>7.2f}{:>7.2f}  "
          "{:>6.2f}{:>7.2f}{:>7.2f}\n",
          songs[i].code.substr(0, 24), periods[i], perSecond[0], perSecond[1], perSecond[2],
          perSecond[0] * periods[i], perSecond[1] * periods[i], perSecond[2] * periods[i],
          ceiling[0], ceiling[1], ceiling[2]);
    }
    return 0;
  }

  std::vector<SongScore> aubioScores(songs.size());
  if (aubio) {
    RunParallel(songs.size(), jobs, [&](std::size_t i) {
      aubioScores[i] = Score(songs[i], AubioOnsets(songs[i]), referenceShift);
    });
  }

  // scores[config][song]
  std::vector<std::vector<SongScore>> scores(configs.size(), std::vector<SongScore>(songs.size()));
  if (!command.empty()) {
    // The outside program is not passed any detector settings, so a run that asks for them is
    // refused here.
    if (configs.size() > 1 || !settings.empty()) {
      std::cerr << "--set and --grid only apply to in-process runs\n";
      return 2;
    }
    RunParallel(songs.size(), jobs, [&](std::size_t i) {
      scores[0][i] = Score(songs[i], GenerateWithCommand(command, songs[i], fps), referenceShift);
    });
  } else {
    // Config and song are packed into one index so that all pairs share one pool of workers. With
    // 3 songs, task 7 is config 2 and song 1.
    RunParallel(configs.size() * songs.size(), jobs, [&](std::size_t task) {
      const std::size_t c = task / songs.size();
      const std::size_t i = task % songs.size();
      scores[c][i] =
          Score(songs[i], Generate(songs[i], configs[c].settings, fps, rawEvents), referenceShift);
    });
  }

  if (!dumpDir.empty() && command.empty()) {
    fs::create_directories(dumpDir);
    for (std::size_t i = 0; i < songs.size(); ++i) {
      // The scores do not keep the generated times, so they are made again here. Config 0 has the
      // first value of each grid axis, or the plain base without a grid.
      const auto generated = Generate(songs[i], configs[0].settings, fps, rawEvents);
      for (int d = 0; d < kDifficulties; ++d) {
        const auto write = [&](const std::string& kind, const std::vector<double>& times) {
          std::unique_ptr<FILE, int (*)(FILE*)> file(
              std::fopen(
                  (fs::path(dumpDir) / fmt::format("{}.{}.{}.txt", songs[i].code, d, kind)).c_str(),
                  "w"),
              std::fclose);
          for (double t : Onsets(times)) std::fprintf(file.get(), "%.4f\n", t);
        };
        // These are the pack's own times; --reference-shift is not applied to the written file.
        write("ref", songs[i].human[static_cast<std::size_t>(d)]);
        write("gen", generated[static_cast<std::size_t>(d)]);
      }
    }
  }

  // The settings that do best over a set of songs, by F at 50 ms plus F at
  // 100 ms over their charts. Axes chosen per difficulty take the best value
  // for each difficulty within every combination of the shared axes; the
  // shared combination with the best total wins.
  const auto perDifficultyAxis = [&](const std::string& name) {
    return perDifficulty || std::find(perDifficultyAxes.begin(), perDifficultyAxes.end(), name) !=
                                perDifficultyAxes.end();
  };
  // Configs that differ only in per-difficulty axes get the same key. If only b is chosen per
  // difficulty, "a=1 b=2" and "a=1 b=3" both give "a=1 ". With --per-difficulty every key is empty
  // and there is one group; with no such axes each combination is its own group, so all
  // difficulties share one config.
  const auto sharedKey = [&](const Config& c) {
    std::string key;
    for (const auto& [name, value] : c.values) {
      if (!perDifficultyAxis(name)) key += name + "=" + value + " ";
    }
    return key;
  };
  // Returns one config index per difficulty. Suppose the group a=1 reaches at best 1.2, 1.0 and
  // 0.8, and a=2 reaches 1.1, 1.1 and 0.9: a=2 wins with 3.1 against 3.0, although a=1 is better
  // on the first difficulty.
  const auto choose = [&](const std::vector<std::size_t>& over) {
    std::map<std::string, std::pair<double, std::array<std::size_t, kDifficulties>>> groups;
    for (std::size_t c = 0; c < configs.size(); ++c)
      groups.try_emplace(sharedKey(configs[c]), 0.0,
                         std::array<std::size_t, kDifficulties>{c, c, c});
    std::array<std::size_t, kDifficulties> best{};
    double bestValue = -1.0;
    for (auto& [key, group] : groups) {
      double total = 0.0;
      for (int d = 0; d < kDifficulties; ++d) {
        const auto di = static_cast<std::size_t>(d);
        double bestHere = -1.0;
        for (std::size_t c = 0; c < configs.size(); ++c) {
          if (sharedKey(configs[c]) != key) continue;
          double value = 0.0;
          for (std::size_t i : over) value += scores[c][i][di].Objective();
          // The small margin keeps rounding in the sums from replacing an equal config, so a tie
          // stays with the earlier one. Starting at -1 lets a sum of 0 be chosen too, as happens
          // when `over` is empty because there is only one song.
          if (value > bestHere + 1e-12) {
            bestHere = value;
            group.second[di] = c;
          }
        }
        total += bestHere;
      }
      if (total > bestValue + 1e-12) {
        bestValue = total;
        best = group.second;
      }
    }
    return best;
  };
  const bool anyPerDifficulty = perDifficulty || !perDifficultyAxes.empty();

  std::vector<std::size_t> all(songs.size());
  std::iota(all.begin(), all.end(), 0);
  // With a single config nothing is chosen, and the zeros in `chosen` below point to it.
  const bool leaveOneOut = configs.size() > 1;
  if (!quiet) PrintHeader(aubio);
  Totals totals, aubioTotals;
  int songsBelow = 0;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    std::array<std::size_t, kDifficulties> chosen{};
    if (leaveOneOut) {
      std::vector<std::size_t> others;
      for (std::size_t j : all) {
        // The song being scored must not take part in choosing its own settings, or its figures
        // would no longer be for unseen music.
        if (j != i) others.push_back(j);
      }
      chosen = choose(others);
    }
    Totals song, aubioSong;
    for (int d = 0; d < kDifficulties; ++d) {
      const auto di = static_cast<std::size_t>(d);
      const ChartScore& c = scores[chosen[di]][i][di];
      totals.Add(c);
      song.Add(c);
      if (aubio) {
        aubioTotals.Add(aubioScores[i][di]);
        aubioSong.Add(aubioScores[i][di]);
      }
      if (!quiet) {
        // Shared settings are the same for all three rows, so they are printed on the first only;
        // settings chosen per difficulty are printed on each row.
        const bool label = leaveOneOut && (anyPerDifficulty || d == 0);
        PrintRow(songs[i].code, d, c, aubio ? &aubioScores[i][di] : nullptr,
                 label ? "tuned on the others: " + configs[chosen[di]].label : "");
      }
    }
    // Compares the means over the song's difficulties, so a song can have single rows marked below
    // and still not be counted here.
    const bool below =
        aubio && (song.Mean(0) < aubioSong.Mean(0) || song.Mean(2) < aubioSong.Mean(2));
    songsBelow += below ? 1 : 0;
    if (!quiet) {
      PrintMean("  song mean", song, aubio ? &aubioSong : nullptr);
      if (below) std::cout << "  (below aubio's onsets on this song)\n";
    }
  }
  PrintMean(leaveOneOut ? "MEAN (left out)" : "MEAN", totals, aubio ? &aubioTotals : nullptr);
  if (aubio)
    std::cout << "songs below aubio's onsets (F50 or F100): " << songsBelow << " of "
              << songs.size() << "\n";
  if (leaveOneOut) {
    // Chooses once more with no song left out. This mean is measured on the same songs that were
    // tuned on, so its lead over the left-out mean shows how much the tuning fits these particular
    // songs.
    const auto chosen = choose(all);
    Totals inSample;
    for (std::size_t i : all) {
      for (int d = 0; d < kDifficulties; ++d)
        inSample.Add(scores[chosen[static_cast<std::size_t>(d)]][i][static_cast<std::size_t>(d)]);
    }
    PrintMean("MEAN (tuned on all)", inSample, nullptr);
    // Without per-difficulty axes the three choices are the same config, so one line is enough.
    for (int d = 0; d < (anyPerDifficulty ? kDifficulties : 1); ++d) {
      std::cout << "tuned on all songs"
                << (anyPerDifficulty ? fmt::format(", difficulty {}", d) : "") << ": "
                << configs[chosen[static_cast<std::size_t>(d)]].label << "\n";
    }
    std::cout << configs.size() << " settings tried\n";
  }
  return 0;
}
