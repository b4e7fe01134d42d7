#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Vector3.hpp"
#include "engine/di/IMemoryPool.hpp"
#include "engine/render/Color.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/notes/BlinkAction.hpp"
#include "gameplay/notes/BlinkScale.hpp"
#include "gameplay/notes/FadeOutScale.hpp"

namespace sqg {

class GameEngine;
class GameInputChecker;
class MusicPlayer;
class NoteConnected;
class NotesSpawner;
class SessionData;
class SpecialModeController;
struct NoteData;
struct PlaySettings;

// What a note object shows of a note on the neck, and the per-note play state
// (touched, missed, marked for destruction). A component of an object made
// from a note template by the scene's pools: taken (OnSpawned), initialised
// with a note (InitNote), destroyed back into its pool (DestroyNote) and
// reused. Drawing is not done here: renderers read the position, image
// scale, look and alpha.
class NoteBaseScript : public BaseComponent, public di::IPoolable {
 public:
  // Which sprite the image shows.
  enum class Look { StringNote, Star, Special };

  ~NoteBaseScript() override;

  void Construct(SpecialModeController& specialModeController, GameEngine& gameEngine,
                 NotesSpawner& notesSpawner, GameInputChecker& gameInputChecker,
                 MusicPlayer& musicPlayer, SessionData& sessionData, PlaySettings& playSettings);
  using Injections = di::Inject<&BaseComponent::Construct, &NoteBaseScript::Construct>;

  // Pool contract.
  void OnSpawned(di::IMemoryPool& pool) override;
  void OnDespawned() override;
  virtual void Dispose();

  void InitNote(std::shared_ptr<NoteData> noteData,
                std::function<void(NoteBaseScript&)> onNoteDestroyed);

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
  // Whether a destroy broadcast of its note reaches it now.
  bool HearsDestroy() const;
  void MarkToDestroy();
  void DestroyNote();

  // End of a hold: the next member's time for a chain member, else time + duration.
  float timeFinish() const;

  virtual NoteConnected* AsConnected() { return nullptr; }

  void SetActive(bool active);
  bool IsActive() const;

  const std::shared_ptr<NoteData>& noteDataPtr() const { return noteData; }
  const NoteData& Note() const { return *noteData; }
  const std::string& Name() const;
  void SetName(std::string name);

  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 position);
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

  // Builds the pulse, fade-out and blink, and subscribes once for the
  // object's whole life (see the source).
  void Awake() override;
  void Update() override;

  void BaseUpdate();
  void ExecuteStickWithButtonAnim();
  void Vibrate() const;
  bool EffectsEnabled() const;
  void LogError(const std::string& message) const;

  SpecialModeController* m_specialModeController = nullptr;
  GameEngine* m_gameEngine = nullptr;
  NotesSpawner* m_notesSpawner = nullptr;
  GameInputChecker* m_gameInputChecker = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  SessionData* m_session = nullptr;
  PlaySettings* m_playSettings = nullptr;
  std::shared_ptr<NoteData> noteData;
  render::Color m_color{};
  FadeOutScale _fadeOutScale;
  BlinkScale _blinkScale;
  Look _sprNormal = Look::StringNote;
  Look m_look = Look::StringNote;
  BlinkAction _blink{8.0F};
  bool m_imageVisible = true;
  bool m_imageZero = false;

 private:
  di::IMemoryPool* m_pool = nullptr;
  std::function<void(NoteBaseScript&)> OnNoteDestroyed;
  bool m_listensToSpecialMode = false;
  // A plain member inside a chain: its chain's head draws it and nothing
  // moves it, so it takes no per-frame call (its component is disabled)
  // while it waits on the neck to be ended with its chain.
  bool m_restsInChain = false;
};

}  // namespace sqg
