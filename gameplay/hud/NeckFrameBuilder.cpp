#include "gameplay/hud/NeckFrameBuilder.hpp"

#include <algorithm>

#include "engine/render/NeckView.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/charts/NoteData.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

namespace {

using Kind = render::NeckFrame::NoteKind;

// The next chain line of the frame, reusing the storage of earlier frames.
std::vector<render::Vec3>& NextChain(render::NeckFrame& frame, std::size_t& used) {
  if (used == frame.chains.size()) frame.chains.emplace_back();
  auto& points = frame.chains[used++];
  points.clear();
  return points;
}

}  // namespace

void NeckFrameBuilder::Capture(GameScene& scene, float unitsPerSecond, render::NeckFrame& frame) {
  const float t = scene.GetMusicPlayer().time();
  frame.scroll = t * unitsPerSecond;
  frame.time = static_cast<float>(scene.GetTime().TimeSinceLevelLoad());
  frame.specialMode = scene.SpecialMode().InSpecialMode();
  frame.notes.clear();
  frame.holding = {};
  for (int i = 0; i < 3; ++i) frame.pressed[static_cast<std::size_t>(i)] = scene.Button(i).IsPressed();

  std::size_t chainsUsed = 0;
  for (const NoteBaseScript* object : scene.Spawner().NotesUsed()) {
    if (!object->IsActive()) continue;
    const NoteData& data = object->Note();
    const int s = std::clamp(data.stringPos, 0, 2);
    render::NeckFrame::Note note;
    note.stringIndex = s;
    note.y = (data.time - t) * unitsPerSecond;
    note.scale = object->ImageScale();
    note.alpha = object->Alpha();
    note.showImage = object->ImageVisible() && !data.isNode();
    if (data.isStarNote()) note.kind = Kind::Star;
    if (data.isLargeNote() && data.duration > 0.0F) {
      note.kind = Kind::Hold;
      note.holdLength = data.duration * unitsPerSecond;
      if (object->isTouched && t < data.time + data.duration) {
        // Being held: the trail runs from the button to the hold's end.
        note.holdLength += note.y;
        note.y = 0.0F;
        frame.holding[static_cast<std::size_t>(s)] = true;
      }
    }
    if (data.isStartConnectedNode()) {
      note.kind = Kind::ChainHead;
      note.chainIndex = static_cast<int>(chainsUsed);
      auto& points = NextChain(frame, chainsUsed);
      points.push_back({render::NeckView::StringX(s), note.y, 0.02F});
      // Followers in chain order, walked in place (a cycle stops at the head).
      for (const NoteData* follower = data.NoteChild.get(); follower != nullptr && follower != &data;
           follower = follower->NoteChild.get()) {
        points.push_back({render::NeckView::StringX(std::clamp(follower->stringPos, 0, 2)),
                          (follower->time - t) * unitsPerSecond, 0.02F});
      }
    }
    frame.notes.push_back(note);
  }
  // Lines of chains gone since an earlier frame are emptied, not freed.
  for (std::size_t i = chainsUsed; i < frame.chains.size(); ++i) frame.chains[i].clear();
  std::sort(frame.notes.begin(), frame.notes.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
}

}  // namespace sqg
