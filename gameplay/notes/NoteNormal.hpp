#pragma once

#include "gameplay/notes/NoteBaseScript.hpp"

namespace sqg {

// A tap note; star notes use it too.
class NoteNormal : public NoteBaseScript {
 public:
  NoteNormal() = default;
  void PlayNote() override;
  void ReleaseNote() override {}
};

}  // namespace sqg
