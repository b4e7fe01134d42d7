// Loading a long chart must stay well under 50 ms: a 12,000-note chart with
// stars, holds and two-string chains, read from its text form.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartWriter.hpp"

namespace {

std::string MakeChartText(int noteCount) {
  sqg::TrackLevelVersion chart;
  chart.VersionName = sqg::TextRecord("HardDifficulty", "HardDifficulty");
  const auto types = sqg::ChartLoader::DefaultNoteTypes();
  int id = 1;
  float time = 0.5f;
  while (id <= noteCount) {
    auto head = std::make_shared<sqg::NoteData>();
    head->id = id++;
    head->stringPos = head->id % 3;
    head->time = time;
    head->type = types[head->id % 7 == 0 ? 4 : head->id % 11 == 0 ? 1 : 0];
    if (head->type.Value() == "large") head->duration = 0.8f;
    // Every 20th note starts a chain of three that moves over the strings.
    if (head->id % 20 == 0 && id + 1 <= noteCount) {
      std::shared_ptr<sqg::NoteData> previous = head;
      for (int k = 1; k <= 2; ++k) {
        auto node = std::make_shared<sqg::NoteData>();
        node->id = id++;
        node->stringPos = (previous->stringPos + 1) % 3;
        node->time = time + 0.1f * static_cast<float>(k);
        node->type = types[3];
        node->noteParentId = previous->id;
        previous->noteIdTo = node->id;
        node->NoteParent = previous;
        previous->NoteChild = node;
        previous = node;
      }
    }
    chart.AddNote(head);
    time += 0.25f;
  }
  return sqg::ChartWriter::Write(chart);
}

void BM_LoadChart12000(benchmark::State& state) {
  const std::string text = MakeChartText(12000);
  const sqg::ChartLoader loader;
  for (auto _ : state) {
    auto chart = loader.Parse(text);
    benchmark::DoNotOptimize(chart.Notes.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadChart12000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
