#pragma once

#include <array>
#include <vector>

#include "engine/render/Vec3.hpp"

namespace sqg::render {

// What the play scene looks like in one frame, read from gameplay state:
// the neck view draws exactly this and decides nothing.
struct NeckFrame {
  enum class NoteKind { Tap, Star, Hold, ChainHead };

  struct Note {
    int stringIndex = 0;
    float y = 0.0f;  // world units along the neck from the buttons
    NoteKind kind = NoteKind::Tap;
    float holdLength = 0.0f;  // trail length in world units (holds)
    float scale = 1.0f;       // pulse and fade-out of the note's image
    float alpha = 1.0f;       // blinking after a lost song
    bool showImage = true;    // chain followers show only their line
    int chainIndex = -1;      // index into `chains` for a chain head
    int trailIndex = -1;      // index into `trails` for a hold with a trail line
    float trailY = 0.0f;      // where the trail line's y = 0 lies on the neck
    // A chain head's line is drawn from here on (the buttons while the chain
    // is being played, so the played part does not trail below them).
    float chainFrom = -1.0e9f;
  };

  float scroll = 0.0f;  // track time × note speed: how far the neck has moved
  float time = 0.0f;    // seconds since the scene loaded
  std::vector<Note> notes;
  std::vector<std::vector<Vec3>> chains;  // world points of each chain's line
  // Each hold trail's line in its own units: x across its string, y along the
  // neck from `trailY`. Only the part from the note's y over `holdLength` shows.
  std::vector<std::vector<Vec3>> trails;
  // Each string's line: x across from the string's place, y along the neck.
  // An empty line is drawn straight.
  std::array<std::vector<Vec3>, 3> strings;
  std::array<bool, 3> pressed{};  // a finger or key on the button
  std::array<bool, 3> holding{};  // a hold or chain is being played there
  // The buttons' own effects: how many played notes have started one (each
  // start is a burst of sparks and a flash of the button), how many star
  // notes (star particles, which outlive the release), and whether the
  // sustained effect of a hold or same-string chain runs.
  std::array<int, 3> effectsStarted{};
  std::array<int, 3> starEffectsStarted{};
  std::array<bool, 3> sustained{};
  // Where the fret bars are along the neck, one per second of track time.
  std::vector<float> frets;
  bool specialMode = false;
};

}  // namespace sqg::render
