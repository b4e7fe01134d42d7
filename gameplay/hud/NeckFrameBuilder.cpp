#include "gameplay/hud/NeckFrameBuilder.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.hpp"
#include "engine/render/NeckView.hpp"
#include "framework/charts/NoteData.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "gameplay/notes/NoteLarge.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

namespace {

using Kind = render::NeckFrame::NoteKind;

using Lines = std::vector<std::vector<render::Vec3>>;

// The next line of the frame's chains or trails, reusing the storage of earlier frames.
std::vector<render::Vec3>& NextLine(Lines& lines, std::size_t& used) {
  if (used == lines.size()) lines.emplace_back();
  auto& points = lines[used++];
  points.clear();
  return points;
}

// Lines gone since an earlier frame are emptied, not freed.
void ClearUnused(Lines& lines, std::size_t used) {
  for (std::size_t i = used; i < lines.size(); ++i) lines[i].clear();
}

// A touched hold is held until it is released or completed: then the input
// checker no longer watches it, though its time may not be over.
bool IsHeld(GameScene& scene, const NoteBaseScript& note) {
  const auto& watched = scene.InputChecker().NotesToCheck();
  return std::find(watched.begin(), watched.end(), &note) != watched.end();
}

}  // namespace

NeckFrameBuilder::ChainSpan& NeckFrameBuilder::SpanOf(const NoteBaseScript& head,
                                                      const NoteData& data, float t) {
  auto it = std::find_if(m_spans.begin(), m_spans.end(), [&](const ChainSpan& span) {
    return span.head == &head && span.headData == &data;
  });
  if (it == m_spans.end()) {
    ChainSpan span{&head, &data, &data, t};
    // Followers in chain order, walked in place (a cycle stops at the head).
    float previous = data.time;
    for (const NoteData* f = data.NoteChild.get(); f != nullptr && f != &data;
         f = f->NoteChild.get()) {
      if (f->time < previous) span.ascending = false;
      previous = f->time;
    }
    m_spans.push_back(span);
    it = std::prev(m_spans.end());
  }
  // The neck only moves forward between frames; after a jump back (a restart)
  // the line is found again from its head.
  if (t < it->time) it->first = &data;
  it->time = t;
  it->seen = true;
  return *it;
}

void NeckFrameBuilder::AddChainLine(const NoteBaseScript& head, const NoteData& data, float t,
                                    float unitsPerSecond, std::vector<render::Vec3>& points) {
  ChainSpan& span = SpanOf(head, data, t);
  auto y = [&](const NoteData& n) { return (n.time - t) * unitsPerSecond; };
  auto point = [&](const NoteData& n) {
    return render::Vec3{render::NeckView::StringX(std::clamp(n.stringPos, 0, 2)), y(n), 0.02F};
  };
  // The line may start at the last member of a run below the near end that
  // begins at the head: the view draws nothing of a stretch wholly below it,
  // and never draws the first point as a member.
  for (const NoteData* next = span.first->NoteChild.get();
       next != nullptr && next != &data && y(*span.first) < render::NeckView::kNearY &&
       y(*next) < render::NeckView::kNearY;
       next = span.first->NoteChild.get()) {
    span.first = next;
  }
  points.push_back(point(*span.first));
  for (const NoteData* follower = span.first->NoteChild.get();
       follower != nullptr && follower != &data; follower = follower->NoteChild.get()) {
    points.push_back(point(*follower));
    // In time order, nothing after the first member past the far end shows.
    if (span.ascending && points.back().y > render::NeckView::kFarY) break;
  }
}

void NeckFrameBuilder::Capture(GameScene& scene, float unitsPerSecond, render::NeckFrame& frame) {
  // What the player hears lags the clock by their audio offset: the neck shows that moment.
  const float t = scene.GetMusicPlayer().time() - scene.GetMusicPlayer().JudgementOffset();
  frame.scroll = t * unitsPerSecond;
  frame.time = static_cast<float>(scene.GetTime().TimeSinceLevelLoad());
  frame.specialMode = scene.SpecialMode().InSpecialMode();
  const float scroll = frame.scroll;
  frame.notes.clear();
  frame.holding = {};
  for (int i = 0; i < 3; ++i) {
    const ButtonControllerScript& button = scene.Button(i);
    const auto b = static_cast<std::size_t>(i);
    frame.pressed[b] = button.IsPressed();
    frame.effectsStarted[b] = button.EffectsPlayed();
    frame.starEffectsStarted[b] = button.StarEffectsPlayed();
    frame.sustained[b] = button.RunningEffect() == ButtonControllerScript::Effect::Sustained;
    const auto& line = button.sineEffect.Line();
    frame.strings[b].assign(line.begin(), line.end());
  }
  frame.frets.clear();
  for (const GameObject* fret : scene.Frets().FretsOnNeck()) {
    frame.frets.push_back(fret->GetTransform().LocalPosition().y - scroll);
  }

  std::size_t chainsUsed = 0;
  std::size_t trailsUsed = 0;
  for (ChainSpan& span : m_spans) span.seen = false;
  // The plain members inside a chain show only on its head's line.
  for (const NoteBaseScript* object : scene.Spawner().NotesWatched()) {
    if (!object->IsActive()) continue;
    const NoteData& data = object->Note();
    const int s = std::clamp(data.stringPos, 0, 2);
    render::NeckFrame::Note note;
    note.stringIndex = s;
    // Where the object is: at its time, or riding with the button while it pulses there.
    note.y = object->LocalPosition().y - scroll;
    const float timeY = (data.time - t) * unitsPerSecond;
    note.scale = object->ImageScale();
    note.alpha = object->Alpha();
    // A note let go by fades as it passes the buttons: the player sees which one was missed.
    if (object->isMissed && !object->isTouched) note.alpha *= kMissedNoteAlpha;
    note.showImage = object->ImageVisible() && !data.isNode();
    if (data.isStarNote()) note.kind = Kind::Star;
    if (data.isLargeNote() && data.duration > 0.0F) {
      note.kind = Kind::Hold;
      // The trail stays where the hold is in time, whatever its head does.
      note.trailY = timeY;
      note.holdLength = timeY + data.duration * unitsPerSecond - note.y;
      if (const auto* large = dynamic_cast<const NoteLarge*>(object);
          large != nullptr && large->TrailActive()) {
        note.trailIndex = static_cast<int>(trailsUsed);
        const auto& line = large->Trail().Line();
        NextLine(frame.trails, trailsUsed).assign(line.begin(), line.end());
      }
      if (object->isTouched && t < data.time + data.duration && IsHeld(scene, *object)) {
        // Being held: the trail runs from the button to the hold's end.
        note.holdLength += note.y;
        note.y = 0.0F;
        frame.holding[static_cast<std::size_t>(s)] = true;
      }
    }
    if (data.isStartConnectedNode()) {
      note.kind = Kind::ChainHead;
      note.chainIndex = static_cast<int>(chainsUsed);
      AddChainLine(*object, data, t, unitsPerSecond, NextLine(frame.chains, chainsUsed));
      // Once its head is played the line ends at the buttons: the part
      // slid over does not trail on below them.
      if (object->isTouched) note.chainFrom = 0.0F;
    }
    frame.notes.push_back(note);
  }
  std::erase_if(m_spans, [](const ChainSpan& span) { return !span.seen; });
  ClearUnused(frame.chains, chainsUsed);
  ClearUnused(frame.trails, trailsUsed);
  std::sort(frame.notes.begin(), frame.notes.end(),
            [](const auto& a, const auto& b) { return a.y < b.y; });
}

}  // namespace sqg
