// The song list with 500 songs: how long the list takes to build, and one
// frame of scrolling (culling, layout and drawing in the software renderer
// at 540×960) with 20 and with 500 songs, which should cost the same; rows
// drawn into their layers again per frame are counted (new rows only).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/ScrollView.hpp"
#include "screens/song_list/ClassicMusicSelectionScene.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "tests/gameplay/results/ScreenTestDoubles.hpp"

namespace {

using namespace sqg;

std::vector<TrackListInfo> ManySongs(int count) {
  std::vector<TrackListInfo> tracks;
  for (int i = 0; i < count; ++i) {
    TrackListInfo info;
    info.internalCode = "song" + std::to_string(i);
    info.price = i % 4 == 0 ? 50 : 0;
    info.trackData.Code = info.internalCode;
    info.trackData.TrackName = "A song with a longer name " + std::to_string(i);
    info.trackData.Style = i % 2 == 0 ? "Rock" : "Funk";
    info.trackData.Duration = 120.0F + static_cast<float>(i % 90);
    info.trackData.toDownload = i % 5 == 0;
    tracks.push_back(info);
  }
  return tracks;
}

struct ListStage {
  explicit ListStage(int count)
      : songs(ManySongs(count)), rig([this](di::DiContainer& c) { c.BindInstance(playlist); }) {
    playlist.Construct({&songs}, rig.saveData);
    rig.Install();
    rig.Register(ClassicMusicSelectionScene::kName, ClassicMusicSelectionScene::Build);
    rig.Open(ClassicMusicSelectionScene::kName);
    rig.Step();
    list = rig.world.FindObjectOfType<SongListControllerTemp>();
    for (auto* canvas : rig.world.FindObjectsOfType<ui::CanvasComponent>()) {
      if (canvas->GetCanvas().Root().Find("ScrollTracks") != nullptr) screen = canvas;
    }
    scroll = dynamic_cast<ui::ScrollView*>(screen->GetCanvas().Root().Find("ScrollTracks"));
  }
  SongDataBase songs;
  PlaylistManager playlist;
  testing::ProjectRig rig;
  SongListControllerTemp* list = nullptr;
  ui::CanvasComponent* screen = nullptr;
  ui::ScrollView* scroll = nullptr;
};

void BM_SongListLoad(benchmark::State& state) {
  ListStage stage(static_cast<int>(state.range(0)));
  const auto tracks = stage.playlist.GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn);
  for (auto _ : state) stage.list->LoadList(tracks);
  state.counters["entries"] = static_cast<double>(stage.list->Entries().size());
}
BENCHMARK(BM_SongListLoad)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SongListScrollFrame(benchmark::State& state) {
  ListStage stage(static_cast<int>(state.range(0)));
  // Second argument 0: rows drawn straight into the frame, the figure to beat.
  stage.scroll->cacheItems = state.range(1) != 0;
  auto device = SdlRenderDevice::CreateOffscreen(540, 960);
  render::TextureCache textures(*device);
  render::RenderQueue queue;
  ui::Canvas& canvas = stage.screen->GetCanvas();
  canvas.SetScreenSize(540.0F, 960.0F);
  // A steady drag of 12 canvas units a frame (720 a second at 60 Hz), the
  // same speed however long the list is.
  canvas.Layout();
  const float range = stage.scroll->Content().rect.sizeDelta.y - stage.scroll->WorldRect().h;
  const float step = range > 0.0F ? 12.0F / range : 1.0F;
  float position = 1.0F;
  auto frame = [&] {
    position = position <= 0.0F ? 1.0F : position - step;
    stage.scroll->SetVerticalNormalizedPosition(position);
    stage.rig.Step();
    canvas.Layout();
    queue.Begin();
    device->Clear(render::Color::Black());
    canvas.Draw(queue, *device, textures);
    queue.Flush(*device);
  };
  for (int i = 0; i < 30; ++i) frame();
  int redrawn = 0;
  for (auto _ : state) {
    frame();
    redrawn += stage.scroll->LayersRedrawn();
  }
  state.counters["triangles"] = static_cast<double>(queue.TriangleCount());
  state.counters["rows_redrawn_per_frame"] =
      static_cast<double>(redrawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SongListScrollFrame)
    ->ArgsProduct({{20, 500}, {1, 0}})
    ->ArgNames({"songs", "layers"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
