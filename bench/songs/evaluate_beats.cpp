// Scores generated charts against the human charts of a song pack: for every
// song and difficulty the generated note onsets are matched one-to-one with
// the pack's onsets at +-50 ms and +-100 ms, and the table is printed with
// its means.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/songs/BeatEvaluation.hpp"
#include "bench/songs/MixedSong.hpp"
#include "songs/analysis/OfflineAnalysis.hpp"
#include "tools/fof/FofImporter.hpp"

namespace fs = std::filesystem;
using namespace sqg;

namespace {

double* SettingByName(BeatDetector::Settings& s, const std::string& name) {
  std::map<std::string, double*> table{
      {"meanSeconds", &s.meanSeconds},   {"minInterval", &s.minInterval},   {"mergeSeconds", &s.mergeSeconds},
      {"timeOffset", &s.timeOffset},     {"preMaxSeconds", &s.preMaxSeconds}, {"localMeanSeconds", &s.localMeanSeconds},
      {"localRatio", &s.localRatio},     {"compression", &s.compression}, {"classifyRatio", &s.classifyRatio},
      {"maskBefore", &s.maskBefore},     {"maskAfter", &s.maskAfter},       {"maskRatio", &s.maskRatio},     {"energy.low", &s.energy.lowHz},   {"energy.high", &s.energy.highHz},
      {"energy.ratio", &s.energy.ratio}, {"energy.floor", &s.energy.floor}, {"kick.low", &s.kick.lowHz},
      {"kick.high", &s.kick.highHz},     {"kick.ratio", &s.kick.ratio},     {"kick.floor", &s.kick.floor},
      {"snare.low", &s.snare.lowHz},     {"snare.high", &s.snare.highHz},   {"snare.ratio", &s.snare.ratio},
      {"snare.floor", &s.snare.floor},   {"hihat.low", &s.hihat.lowHz},     {"hihat.high", &s.hihat.highHz},
      {"hihat.ratio", &s.hihat.ratio},   {"hihat.floor", &s.hihat.floor},
  };
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

// Note times of a chart printed by `sqguitar generate --times`.
std::vector<double> GenerateWithCommand(const std::string& command, const fs::path& audio, int difficulty,
                                        std::uint32_t seed, double fps) {
  const std::string line = fmt::format("'{}' generate --audio '{}' --difficulty {} --seed {} --fps {} --times", command,
                                       audio.string(), difficulty, seed, fps);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::vector<double> times;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) times.push_back(std::stod(buffer.data()));
  return times;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Scores generated charts against a song pack's human charts"};
  std::vector<std::string> packs{"/usr/share/games/fretsonfire/data/songs/muldjord"};
  std::string command;
  std::vector<std::string> settings;
  std::uint32_t seed = 1;
  double fps = 60.0;
  bool quiet = false;
  bool rawEvents = false;
  double referenceShift = 0.0;
  app.add_option("packs", packs, "Pack folders (each holding song folders)");
  app.add_option("--sqguitar", command, "Run this sqguitar program instead of the analysis in this process");
  app.add_option("--set", settings, "Detector setting name=value (in-process runs only)");
  app.add_option("--seed", seed);
  app.add_option("--fps", fps);
  app.add_flag("--quiet", quiet, "Print the means only");
  app.add_option("--reference-shift", referenceShift, "Seconds added to every reference note (to test a chart's calibration)");
  app.add_flag("--raw-events", rawEvents, "Score the detector's events themselves, before the note rules");
  CLI11_PARSE(app, argc, argv);

  OfflineAnalysis::Options options;
  options.seed = seed;
  options.fps = fps;
  for (const std::string& s : settings) {
    const auto eq = s.find('=');
    if (s.rfind("window=", 0) == 0) { options.detector.windowSize = std::stoi(s.substr(7)); continue; }
    if (s.rfind("hop=", 0) == 0) { options.detector.hopSize = std::stoi(s.substr(4)); continue; }
    if (s.rfind("fluxLag=", 0) == 0 || s.rfind("maxFilterBins=", 0) == 0) continue;
    double* target = eq == std::string::npos ? nullptr : SettingByName(options.detector, s.substr(0, eq));
    if (!target) {
      std::cerr << "unknown setting: " << s << "\n";
      return 2;
    }
    *target = std::stod(s.substr(eq + 1));
  }
  if (auto lag = std::find_if(settings.begin(), settings.end(), [](const std::string& s) { return s.rfind("fluxLag=", 0) == 0; });
      lag != settings.end()) {
    options.detector.fluxLag = std::stoi(lag->substr(8));
  }
  if (auto mf = std::find_if(settings.begin(), settings.end(), [](const std::string& s) { return s.rfind("maxFilterBins=", 0) == 0; });
      mf != settings.end()) {
    options.detector.maxFilterBins = std::stoi(mf->substr(14));
  }

  std::vector<fs::path> songs;
  for (const std::string& pack : packs) {
    for (const auto& entry : fs::directory_iterator(pack)) {
      if (entry.is_directory() && fs::exists(entry.path() / "notes.mid")) songs.push_back(entry.path());
    }
  }
  std::sort(songs.begin(), songs.end());
  const fs::path scratch = fs::temp_directory_path() / "sqg-evaluate-beats";
  fs::create_directories(scratch);

  if (!quiet) {
    std::cout << fmt::format("{:<28} {:>4} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>8}\n", "song", "diff", "F50", "P50",
                             "R50", "F100", "P100", "R100", "offset");
  }
  std::array<double, 6> sums{};
  std::vector<double> allOffsets;
  int charts = 0;
  for (const fs::path& folder : songs) {
    const FofSong song = FofImporter::ImportFolder(folder);
    const AudioClipPtr mix = MixedSong::Mix(folder, song.audioFiles);
    fs::path mixFile;
    if (!command.empty()) {
      mixFile = scratch / (song.code + ".wav");
      MixedSong::WriteWav(*mix, mixFile);
    }
    for (int d = 0; d < 3; ++d) {
      std::vector<double> human;
      for (const ImportedNote& n : song.charts[static_cast<std::size_t>(d)].notes) human.push_back(n.time + referenceShift);
      std::vector<double> generated;
      if (command.empty()) {
        options.difficulty = d;
        const auto run = OfflineAnalysis::Run(*mix, options);
        if (rawEvents) {
          for (const BeatEvent& e : run.events) generated.push_back(e.time);
        } else {
          for (const GeneratedNote& n : run.notes) generated.push_back(n.time);
        }
      } else {
        generated = GenerateWithCommand(command, mixFile, d, seed, fps);
      }
      const auto ref = Onsets(human);
      const auto gen = Onsets(generated);
      const OnsetScore s50 = MatchOnsets(gen, ref, 0.050);
      const OnsetScore s100 = MatchOnsets(gen, ref, 0.100);
      const double offset = Median(s50.offsets);
      allOffsets.insert(allOffsets.end(), s50.offsets.begin(), s50.offsets.end());
      const std::array<double, 6> row{s50.F(), s50.Precision(), s50.Recall(), s100.F(), s100.Precision(), s100.Recall()};
      for (std::size_t i = 0; i < row.size(); ++i) sums[i] += row[i];
      ++charts;
      if (!quiet) {
        std::cout << fmt::format("{:<28} {:>4} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>+7.1f}ms  ({} gen / {} ref)\n",
                                 song.code.substr(0, 28), d, row[0], row[1], row[2], row[3], row[4], row[5],
                                 offset * 1000.0, gen.size(), ref.size());
      }
    }
  }
  if (charts == 0) {
    std::cerr << "no songs found\n";
    return 1;
  }
  std::cout << fmt::format("{:<28} {:>4} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>6.3f} {:>+7.1f}ms\n", "MEAN",
                           charts, sums[0] / charts, sums[1] / charts, sums[2] / charts, sums[3] / charts,
                           sums[4] / charts, sums[5] / charts, Median(allOffsets) * 1000.0);
  return 0;
}
