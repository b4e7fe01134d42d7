// How long the build spends rendering a built-in song, split into synthesis
// and Ogg encoding. Target: a three-minute song in a few seconds.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "sqg/BuildInfo.hpp"
#include "tools/synth/AudioFileWriter.hpp"
#include "tools/synth/ScoreParser.hpp"
#include "tools/synth/SongRenderer.hpp"

namespace {

const std::filesystem::path kScore =
    std::filesystem::path(sqg::build::kSourceDir) / "content/songs/sq_metal_01/song.score";

void BM_RenderSong(benchmark::State& state) {
  const auto score = sqg::ScoreParser::ParseFile(kScore);
  for (auto _ : state) {
    auto buffer = sqg::SongRenderer().Render(score);
    benchmark::DoNotOptimize(buffer.left.data());
  }
  state.counters["audio_seconds"] = score.TotalSeconds();
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EncodeOgg(benchmark::State& state) {
  const auto buffer = sqg::SongRenderer().Render(sqg::ScoreParser::ParseFile(kScore));
  const auto path = std::filesystem::temp_directory_path() / "sqg_bench_song.ogg";
  for (auto _ : state) sqg::AudioFileWriter::Write(buffer, path, sqg::AudioFileWriter::Format::Ogg);
  std::filesystem::remove(path);
}
BENCHMARK(BM_EncodeOgg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
