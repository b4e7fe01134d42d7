// Frame driver overhead: one frame of a scene with many live components,
// plus the number of heap allocations a warm frame makes (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global allocator for the whole program, and the default new[] forwards here, so
// container growth counts too. Size 0 becomes 1 because malloc(0) may return null, which would end
// in bad_alloc.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class Mover : public sqg::Component {
 protected:
  void Update() override {
    auto& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + sqg::Vector3{0.0F, -0.01F, 0.0F});
  }
  void LateUpdate() override { ++m_checks; }

 private:
  long m_checks = 0;
};

class Waiting : public sqg::Component {
 public:
  // Never finishes: it suspends until the next frame, so all ten started below stay live for the
  // whole run.
  sqg::Routine Co_Tick() {
    while (true) co_await sqg::NextFrame();
  }
};

// The argument sets only the number of movers; the ten coroutines share one object at either size.
void BM_Frame(benchmark::State& state) {
  sqg::World world(std::make_unique<sqg::HeadlessPlatform>(60.0));
  world.GetLog().SetQuiet(true);
  world.Scenes().CreateScene("Bench");
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateGameObject("m").AddComponent<Mover>();
  auto& waiting = world.CreateGameObject("w").AddComponent<Waiting>();
  for (int i = 0; i < 10; ++i) waiting.StartCoroutine(waiting.Co_Tick());
  world.Step(3);  // warm: starts done, buffers grown

  // Read after the warm-up, so building the scene stays out of the figure: 50 allocations over
  // 1000 frames would report 0.05.
  const long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Frame)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
