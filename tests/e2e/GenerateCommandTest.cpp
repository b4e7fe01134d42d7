/*
 * Runs the game binary's generate command as a child process on a synthesized WAV file and checks
 * the chart it produces. The test first captures the chart from standard output, then repeats the
 * same arguments with --out, so the printed text is the reference for the file. Everything is
 * written in a temporary folder that goes away with the test.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/prefs/AtomicFile.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "tests/e2e/GameRun.hpp"

namespace sqg::e2e {
namespace {

// Four seconds of 60 Hz thumps every half second, as a WAV file.
fs::path WriteThumps(const fs::path& folder) {
  constexpr int kRate = 44100;
  std::vector<short> samples(4 * kRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Time since the latest thump: at 1.3 s it is 0.3 s, so each thump restarts the sine at zero.
    // By 0.5 s the decay has reached exp(-10), under one sample step.
    const double since = std::fmod(static_cast<double>(i) / kRate, 0.5);
    samples[i] = static_cast<short>(20000.0 * std::sin(2 * std::numbers::pi * 60.0 * since) *
                                    std::exp(-since * 20.0));
  }
  const fs::path path = folder / "thumps.wav";
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

struct Output {
  // Stays -1 unless the child exits normally, so death by a signal never looks like an exit code.
  int status = -1;
  std::string text;
};

Output Generate(const std::string& arguments) {
  const std::string command =
      std::string(SQG_E2E_GAME_BINARY) + " generate " + arguments + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  Output out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    out.text.append(buffer, n);
  // release() gives up ownership first; otherwise the deleter would close the pipe a second time.
  const int status = ::pclose(pipe.release());
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// --out writes the chart the command would print, in the chart format the
// game loads, and prints nothing; an unwritable target fails and leaves the
// chart already there untouched.
TEST(GenerateCommand, OutWritesTheChartTheGameLoads) {
  TempFolder work("generate");
  const fs::path audio = WriteThumps(work.Path());
  const std::string common = "--audio '" + audio.string() + "' --difficulty 1 --seed 3";
  const Output printed = Generate(common);
  ASSERT_EQ(printed.status, 0);

  const fs::path chart = work.Path() / "chart.json";
  const Output written = Generate(common + " --out '" + chart.string() + "'");
  ASSERT_EQ(written.status, 0);
  EXPECT_EQ(written.text, "");
  // Holds only if two runs with the same audio, difficulty and seed give identical text.
  EXPECT_EQ(AtomicFile::Read(chart), printed.text);
  const TrackLevelVersion loaded = ChartLoader().LoadFile(chart);
  // The audio has eight thumps, so four notes leaves the generator room to skip some.
  EXPECT_GE(loaded.Notes.size(), 4u);

  // The folder "missing" is never created.
  const Output refused =
      Generate(common + " --out '" + (work.Path() / "missing" / "chart.json").string() + "'");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(AtomicFile::Read(chart), printed.text);
}

}  // namespace
}  // namespace sqg::e2e
