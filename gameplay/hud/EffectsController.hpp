#pragma once

#include "engine/render/Animator.hpp"
#include "engine/render/Color.hpp"

namespace sqg {

class SessionData;
class SpecialModeController;
struct NoteData;
namespace ui {
class Image;
}

// The light and flame effects a note's attribute asks for: side lights in the
// string's colour (the special note's colour during the special mode) and
// flames, one burst or continuous while a hold lasts. With effects off
// nothing runs.
class EffectsController {
 public:
  EffectsController();

  void Construct(SpecialModeController* specialModeController, const SessionData* session,
                 bool effectsEnabled);

  void ExecuteEffect(const NoteData& noteData);
  void StopEffect(const NoteData& noteData);
  void Reset();
  // Advances the animations and applies them to the images.
  void Update(float deltaTime);

  render::Animator animRightLight;
  render::Animator animLeftLight;
  render::Animator animFire;
  ui::Image* imgLightRight = nullptr;
  ui::Image* imgLightLeft = nullptr;
  ui::Image* imgFire = nullptr;

 private:
  render::Color ColorOf(const NoteData& noteData) const;
  void Light(render::Animator& animator, ui::Image* image, render::Color color);

  SpecialModeController* m_specialModeController = nullptr;
  const SessionData* m_session = nullptr;
  bool m_effectsEnabled = true;
};

}  // namespace sqg
