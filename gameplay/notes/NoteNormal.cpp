/*
 * Playing a tap note starts its fade-out and vibrates the phone.
 */
#include "gameplay/notes/NoteNormal.hpp"

namespace sqg {

void NoteNormal::PlayNote() {
  MarkAsTouched();
  Vibrate();
}

}  // namespace sqg
