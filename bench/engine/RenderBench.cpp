// One play-scene frame at 540x960 with the software renderer: 40 notes with
// hold trails and chain lines, sparks at the buttons and a HUD. Reports the
// time per frame and, once warm, the heap allocations and textures created
// per frame (both should be zero).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/NeckView.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The counting allocator pairs malloc with free itself; GCC cannot see that
// through its built-in knowledge of new and delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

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

using sqg::render::NeckFrame;

NeckFrame BusyFrame() {
  NeckFrame frame;
  frame.time = 3.0f;
  frame.scroll = 18.0f;
  for (int i = 0; i < 40; ++i) {
    NeckFrame::Note note;
    note.stringIndex = i % 3;
    note.y = 0.55f * static_cast<float>(i);
    if (i % 5 == 1) {
      note.kind = NeckFrame::NoteKind::Hold;
      note.holdLength = 2.5f;
    } else if (i % 7 == 3) {
      note.kind = NeckFrame::NoteKind::ChainHead;
      note.chainIndex = static_cast<int>(frame.chains.size());
      frame.chains.push_back(
          {{sqg::render::NeckView::StringX(note.stringIndex), note.y, 0.02f},
           {sqg::render::NeckView::StringX((note.stringIndex + 1) % 3), note.y + 1.0f, 0.02f},
           {sqg::render::NeckView::StringX((note.stringIndex + 2) % 3), note.y + 2.0f, 0.02f}});
    } else if (i % 9 == 0) {
      note.kind = NeckFrame::NoteKind::Star;
    }
    frame.notes.push_back(note);
  }
  frame.pressed = {true, false, true};
  frame.holding = {true, false, true};
  frame.sustained = {true, false, true};
  frame.effectsStarted = {1, 0, 1};
  for (float y = 2.0f; y < 24.0f; y += 10.0f) frame.frets.push_back(y);
  return frame;
}

void BM_PlaySceneFrame(benchmark::State& state) {
  auto device = sqg::SdlRenderDevice::CreateOffscreen(540, 960);
  sqg::render::TextureCache textures(*device);
  sqg::render::NeckView neck(*device, textures);
  sqg::render::RenderQueue queue;
  sqg::ui::Canvas canvas;
  canvas.SetScreenSize(540.0f, 960.0f);
  auto& score = canvas.Root().AddChild<sqg::ui::Text>("score", "<b>123456</b>");
  score.rect = sqg::ui::RectTransform::At({0.25f, 0.05f}, {500.0f, 100.0f});
  auto& progress = canvas.Root().AddChild<sqg::ui::Text>("progress", "57%");
  progress.rect = sqg::ui::RectTransform::At({0.8f, 0.05f}, {300.0f, 100.0f});
  auto& life = canvas.Root().AddChild<sqg::ui::Slider>("life");
  life.rect = sqg::ui::RectTransform::At({0.5f, 0.1f}, {900.0f, 36.0f});
  life.SetValueWithoutNotify(0.8f);
  canvas.Layout();
  // Argument 1 is the whole frame; 0 leaves out the notes and the buttons'
  // play (glows, sparks, vibrating strings), to show what the neck alone costs.
  NeckFrame frame = BusyFrame();
  if (state.range(0) == 0) {
    frame.notes.clear();
    frame.pressed = {};
    frame.holding = {};
    frame.sustained = {};
    frame.effectsStarted = {};
  }

  auto renderFrame = [&] {
    neck.Update(1.0f / 60.0f, frame);
    queue.Begin();
    device->Clear(sqg::render::Color::Black());
    neck.Draw(queue, frame);
    canvas.Draw(queue, *device, textures);
    queue.Flush(*device);
  };
  for (int i = 0; i < 30; ++i) renderFrame();  // warm: textures, glyphs and buffers exist

  const std::size_t texturesBefore = device->TextureCount();
  const long allocationsBefore = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    renderFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - allocationsBefore) /
      static_cast<double>(std::max(frames, 1L));
  state.counters["textures_created"] = static_cast<double>(device->TextureCount() - texturesBefore);
  state.counters["triangles"] = static_cast<double>(queue.TriangleCount());
  state.counters["draw_calls"] = queue.DrawCalls();
}
BENCHMARK(BM_PlaySceneFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
