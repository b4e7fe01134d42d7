// A whole play of one long chain, as "sqguitar simulate" plays it at 60 fps
// (spawner, input checker, note objects, neck frames), beside the reference
// of a chart with as many separate taps at the same spacing. The chain is
// slid over two strings member by member. Time per member should stay flat
// as the chain grows, close to the taps' time per note: per-frame work does
// not depend on how much of a chain has gone by. A tap a few seconds after
// the chain keeps the play going while the chain's notes are cleared away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "gameplay/scene/PlaySimulator.hpp"

namespace sqg {
namespace {

using json = nlohmann::json;
using Action = PlaySimulator::InputEvent::Action;

constexpr double kStep = 0.1;

// Misses must not end a play half-way through.
void Prepare(Configurator& config) {
  config.SetInfiniteLife(true);
}

std::shared_ptr<TrackLevelVersion> Parse(const Configurator& config, const json& notes) {
  const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                            config.NoteNode(), config.NoteStar()});
  return std::make_shared<TrackLevelVersion>(
      loader.Parse(json{{"versionName", "HardDifficulty"}, {"notes", notes}}.dump()));
}

json Note(int id, int string, double time, const char* type, int to, int parent) {
  return {{"id", id},      {"stringPos", string}, {"time", time},   {"type", type},
          {"duration", 0}, {"attribute", "None"}, {"noteIdTo", to}, {"noteParentId", parent}};
}

void Report(benchmark::State& state, const json& result, int notes) {
  state.counters["notes"] = notes;
  state.counters["frames"] = result["frames"].get<double>();
  state.counters["hits"] = result["notesHitted"].get<double>();
  state.counters["us_per_note"] = benchmark::Counter(
      static_cast<double>(notes) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LongChain(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Configurator config(ConfigLoader::LoadShipped());
  Prepare(config);
  json notes = json::array();
  PlaySimulator::Options options;
  options.inputs.push_back({2.0, Action::Down, 0});
  for (int k = 0; k < members; ++k) {
    const double t = 2.0 + kStep * k;
    notes.push_back(Note(k + 1, k % 2, t, k == 0 ? "NoteConnected" : "NoteNode",
                         k + 1 < members ? k + 2 : 0, k));
    if (k > 0) {
      options.inputs.push_back({t - 0.02, Action::Leave, (k - 1) % 2});
      options.inputs.push_back({t, Action::Enter, k % 2});
    }
  }
  const double after = 2.0 + kStep * members + 3.0;
  notes.push_back(Note(members + 1, 2, after, "NoteNormal", 0, 0));
  options.inputs.push_back({after, Action::Down, 2});
  options.inputs.push_back({after + 0.05, Action::Up, 2});
  const auto chart = Parse(config, notes);
  json result;
  for (auto _ : state) result = PlaySimulator::Run(config, chart, options);
  Report(state, result, members);
}
BENCHMARK(BM_LongChain)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The reference: as many taps, each pressed on time.
void BM_TapsOfTheSameLength(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Configurator config(ConfigLoader::LoadShipped());
  Prepare(config);
  json notes = json::array();
  PlaySimulator::Options options;
  for (int k = 0; k < count; ++k) {
    const double t = 2.0 + kStep * k;
    notes.push_back(Note(k + 1, k % 2, t, "NoteNormal", 0, 0));
    options.inputs.push_back({t, Action::Down, k % 2});
    options.inputs.push_back({t + 0.05, Action::Up, k % 2});
  }
  const auto chart = Parse(config, notes);
  json result;
  for (auto _ : state) result = PlaySimulator::Run(config, chart, options);
  Report(state, result, count);
}
BENCHMARK(BM_TapsOfTheSameLength)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sqg

BENCHMARK_MAIN();
