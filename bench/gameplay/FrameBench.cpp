// One world frame of the play scene on long charts (clock, engine and spawner,
// every note object, frets, HUD and neck view, input checker and scoring),
// with scripted presses on every fret button. Reports the median frame time,
// the notes on the neck and the allocations per frame once the pools are warm
// (global operator new is counted in this binary).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scene/PlayWorld.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg::bench {
long long AllocationCount();
}

namespace sqg {
namespace {

using json = nlohmann::json;

struct Press {
  float down;
  float up;
  int string;
};

Configurator BenchConfig() {
  auto settings = ConfigLoader::LoadShipped();
  const json game{{"SecondsInTheFutureToSpawnNotes", 2.0}};
  const json doc{{"m_GameConfigInit", {{{"gameName", "SQ_1"}, {"gameConfig", game}}}}};
  ConfigLoader::ApplyOverride(settings, doc.dump(), "bench");
  return Configurator(settings);
}

// Notes `spacing` seconds apart from 3 s on: holds, stars and chains over two strings mixed in.
std::shared_ptr<TrackLevelVersion> MakeChart(const Configurator& config, int notes, float spacing,
                                             std::vector<Press>& presses) {
  json list = json::array();
  int id = 1;
  for (int i = 0; i < notes; ++i) {
    const float t = 3.0F + spacing * static_cast<float>(i);
    const int s = i % 3;
    json note{{"id", id++},    {"stringPos", s},      {"time", t},     {"type", "NoteNormal"},
              {"duration", 0}, {"attribute", "None"}, {"noteIdTo", 0}, {"noteParentId", 0}};
    float hold = 0.05F;
    if (i % 25 == 0) {
      note["type"] = "NoteConnected";
      note["noteIdTo"] = id;
      list.push_back(note);
      list.push_back({{"id", id},
                      {"stringPos", (s + 1) % 3},
                      {"time", t + 0.03F},
                      {"type", "NoteNode"},
                      {"duration", 0},
                      {"attribute", "None"},
                      {"noteIdTo", id + 1},
                      {"noteParentId", id - 1}});
      list.push_back({{"id", id + 1},
                      {"stringPos", (s + 2) % 3},
                      {"time", t + 0.06F},
                      {"type", "NoteNode"},
                      {"duration", 0},
                      {"attribute", "None"},
                      {"noteIdTo", 0},
                      {"noteParentId", id}});
      id += 2;
      presses.push_back({t, t + hold, s});
      continue;
    }
    if (i % 10 == 0) {
      note["type"] = "NoteLarge";
      hold = std::min(0.25F, 2.0F * spacing);
      note["duration"] = hold;
    } else if (i % 20 == 7) {
      note["type"] = "NoteStar";
    }
    list.push_back(note);
    presses.push_back({t, t + hold, s});
  }
  const ChartLoader loader({config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                            config.NoteNode(), config.NoteStar()});
  return std::make_shared<TrackLevelVersion>(
      loader.Parse(json{{"versionName", "HardDifficulty"}, {"notes", list}}.dump()));
}

void PlayFrames(benchmark::State& state, int notes, float spacing) {
  Configurator config = BenchConfig();
  // Misses must not end the song half-way through the measurement.
  config.SetInfiniteLife(true);
  std::vector<Press> presses;
  SessionData session;
  session.trackLevelVersion = MakeChart(config, notes, spacing, presses);
  const double length = 3.0 + static_cast<double>(spacing) * notes + 2.0;
  session.clipSongSelected = std::make_shared<AudioClip>(
      "silence", 100, 1, std::vector<std::int16_t>(static_cast<std::size_t>(length * 100.0), 0));

  // Every press as a down and an up, ordered by time.
  struct Event {
    float t;
    bool down;
    int string;
  };
  std::vector<Event> events;
  for (const Press& p : presses) {
    events.push_back({p.down, true, p.string});
    events.push_back({p.up, false, p.string});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });

  PlayWorld play(config, session);
  GameScene* scene = &play.Play();
  std::size_t next = 0;
  auto toPlay = [&] {
    while (scene->Engine().ActualState() != GameEngine::GameState::PLAYING) play.Frame();
    next = 0;
  };
  toPlay();

  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 20);
  long long allocations = 0;
  long long onNeck = 0;
  long long frames = 0;
  bool warm = false;
  bool secondPass = false;
  long long secondPassAllocations = 0;
  for (auto _ : state) {
    if (scene->Engine().ActualState() != GameEngine::GameState::PLAYING) {
      // The song is over: play it again (not timed). The second pass runs on warm pools.
      state.PauseTiming();
      scene->Flow().Restart();
      toPlay();
      warm = true;
      secondPass = true;
      state.ResumeTiming();
    }
    const long long before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    const float t = scene->GetMusicPlayer().time();
    while (next < events.size() && events[next].t <= t) {
      const Event& e = events[next++];
      play.Press(e.down ? PlayWorld::Pointer::Down : PlayWorld::Pointer::Up, e.string);
    }
    play.Frame();
    const auto end = std::chrono::steady_clock::now();
    const double micros = std::chrono::duration<double, std::micro>(end - start).count();
    state.SetIterationTime(micros * 1e-6);
    if (frameMicros.size() < frameMicros.capacity()) frameMicros.push_back(micros);
    // The pools have grown to what the chart needs after the first seconds.
    if (!warm && scene->GetMusicPlayer().time() > 10.0F) warm = true;
    if (warm) {
      allocations += bench::AllocationCount() - before;
      if (secondPass) secondPassAllocations += bench::AllocationCount() - before;
      onNeck += static_cast<long long>(scene->Spawner().NotesUsed().size());
      ++frames;
    }
  }
  std::sort(frameMicros.begin(), frameMicros.end());
  state.counters["median_us"] = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() / 2];
  state.counters["warm_frames"] = static_cast<double>(frames);
  state.counters["allocs_per_warm_frame"] =
      frames > 0 ? static_cast<double>(allocations) / frames : -1.0;
  state.counters["allocs_second_pass"] =
      secondPass ? static_cast<double>(secondPassAllocations) : -1.0;
  state.counters["notes_on_neck"] = frames > 0 ? static_cast<double>(onNeck) / frames : 0.0;
}

// Five minutes, 3,000 notes; enough iterations for a warm second pass.
void BM_PlayFrame5Min(benchmark::State& state) {
  PlayFrames(state, 3000, 0.1F);
}
BENCHMARK(BM_PlayFrame5Min)->UseManualTime()->Iterations(30000)->Unit(benchmark::kMicrosecond);

// Ten minutes, 12,000 notes: spawning goes on from the index of the next
// note, so a frame late in the chart costs what an early one does.
void BM_PlayFrame10Min12k(benchmark::State& state) {
  PlayFrames(state, 12000, 0.05F);
}
BENCHMARK(BM_PlayFrame10Min12k)->UseManualTime()->Iterations(40000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sqg

BENCHMARK_MAIN();
