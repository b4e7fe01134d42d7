#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Vector3.hpp"
#include "engine/render/Color.hpp"
#include "gameplay/notes/BlinkAction.hpp"
#include "gameplay/notes/BlinkScale.hpp"
#include "gameplay/notes/FadeOutScale.hpp"
#include "gameplay/notes/NoteServices.hpp"

namespace sqg {

class NoteConnected;
class NotePool;
struct NoteData;

// What a note object shows of a note on the neck, and the per-note play state
// (touched, missed, marked for destruction). Objects are pooled: made once by
// their pool, then taken (OnSpawned), initialised with a note (InitNote),
// destroyed back into the pool (DestroyNote) and reused. Drawing is not done
// here: renderers read the position, image scale, look and alpha.
class NoteBaseScript {
 public:
  // Which sprite the image shows.
  enum class Look { StringNote, Star, Special };

  virtual ~NoteBaseScript();
  NoteBaseScript(const NoteBaseScript&) = delete;
  NoteBaseScript& operator=(const NoteBaseScript&) = delete;

  void Construct(const NoteServices& services);

  // Pool contract.
  virtual void OnSpawned(NotePool* pool);
  virtual void OnDespawned();
  virtual void Dispose();

  // Creation, once, when the pool makes the object.
  virtual void Awake();
  // Every frame while active.
  virtual void Update();

  void InitNote(std::shared_ptr<NoteData> noteData, std::function<void(NoteBaseScript&)> onNoteDestroyed);

  virtual void UpdateUI();
  virtual void OnSpecialModeActivated();
  virtual void OnSpecialModeEnd();
  void MarkAsTouched() { MarkAsTouched(true); }
  virtual void MarkAsTouched(bool fadeOut);
  virtual void Reset();
  virtual void PlayNote() = 0;
  virtual void ReleaseNote() = 0;

  // The input checker's destroy broadcast.
  void OnDestroyNote(const NoteData& noteData);
  void MarkToDestroy();
  void DestroyNote();
  // Advances the delayed destruction by `dt` seconds of scaled time.
  void TickDelayedCalls(float dt);

  // End of a hold: the next member's time for a chain member, else time + duration.
  float timeFinish() const;

  virtual NoteConnected* AsConnected() { return nullptr; }

  void SetActive(bool active);
  bool IsActive() const { return m_active; }

  const std::shared_ptr<NoteData>& noteDataPtr() const { return noteData; }
  const NoteData& Note() const { return *noteData; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  Vector3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 position) { m_localPosition = position; }
  // The image's scale factor (pulse, fade-out).
  float ImageScale() const;
  float Alpha() const { return _blink.Alpha(); }
  Look SpriteLook() const { return m_look; }
  bool ImageVisible() const { return m_imageVisible; }
  render::Color Color() const { return m_color; }
  bool IsPulsing() const { return _blinkScale.IsActive(); }

  bool isAnimActiveTouchArea = false;
  bool isTouched = false;
  bool isMissed = false;
  bool isMarkToDestroy = false;

 protected:
  NoteBaseScript() = default;

  void BaseUpdate();
  void ExecuteStickWithButtonAnim();
  void Vibrate() const;
  bool EffectsEnabled() const { return m_services.effectsEnabled; }

  NoteServices m_services;
  std::shared_ptr<NoteData> noteData;
  render::Color m_color{};
  FadeOutScale _fadeOutScale;
  BlinkScale _blinkScale;
  Look _sprNormal = Look::StringNote;
  Look m_look = Look::StringNote;
  BlinkAction _blink{8.0F};
  bool m_imageVisible = true;
  bool m_imageZero = false;
  Vector3 m_localPosition;

 private:
  NotePool* m_pool = nullptr;
  std::function<void(NoteBaseScript&)> OnNoteDestroyed;
  std::string m_name;
  bool m_active = false;
  bool m_listensToSpecialMode = false;
  float m_destroyDelay = -1.0F;
  EventToken m_gameEndToken;
  EventToken m_destroyToken;
  EventToken m_specialOnToken;
  EventToken m_specialEndToken;
};

}  // namespace sqg
