#pragma once

#include <vector>

#include "engine/render/NeckFrame.hpp"

namespace sqg {

class GameScene;
class NoteBaseScript;
struct NoteData;

// Reads what the neck shows from the play scene's note objects and buttons:
// positions by time, the images' scale, alpha and visibility, holds under
// way, the lines of hold trails, chains and strings as the notes and buttons
// shape them, pressed buttons and the special mode. The frame's vectors
// keep their capacity, so a warm frame allocates nothing.
//
// A chain's line holds only the members from the last one below the buttons'
// side of the neck to the first one past its far end: what lies beyond on
// either side is never drawn. Where a chain's line starts is kept from frame
// to frame, so a long chain costs each frame what is on the neck, not what
// has already gone by.
class NeckFrameBuilder {
 public:
  // How bright a missed note stays while it scrolls past the buttons.
  static constexpr float kMissedNoteAlpha = 0.4F;
  // `unitsPerSecond`: how far along the neck one second of track time is.
  void Capture(GameScene& scene, float unitsPerSecond, render::NeckFrame& frame);

 private:
  struct ChainSpan {
    const NoteBaseScript* head = nullptr;
    const NoteData* headData = nullptr;
    const NoteData* first = nullptr;  // the line starts here: everything before is below the neck
    float time = 0.0F;                // the track time `first` was found at
    bool ascending = true;            // members in time order: the walk may stop past the far end
    bool seen = false;
  };

  ChainSpan& SpanOf(const NoteBaseScript& head, const NoteData& data, float t);
  void AddChainLine(const NoteBaseScript& head, const NoteData& data, float t, float unitsPerSecond,
                    std::vector<render::Vec3>& points);

  std::vector<ChainSpan> m_spans;
};

}  // namespace sqg
