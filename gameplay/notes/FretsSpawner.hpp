#pragma once

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Prefab.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class GameEngine;
class GameObject;
class MusicPlayer;

// Places one fret bar per second of track time along the neck ahead of the
// camera and recycles those behind it. Frets are objects made from the fret
// template under the notes container and reused like the notes.
class FretsSpawner : public BaseComponent {
 public:
  // Seconds of track time ahead of the current time up to which frets exist,
  // and how long a fret stays after its second has passed.
  FretsSpawner(float offsetToCreate, float offsetToDestroy);
  ~FretsSpawner() override;

  // Scene values, set by the scene builder.
  void SetScene(GameObject& notesContainer, Prefab fretPrefab);
  void Construct(GameEngine& gameEngine, MusicPlayer& musicPlayer);
  using Injections = di::Inject<&BaseComponent::Construct, &FretsSpawner::Construct>;

  void StartSpawn();
  void Reset();

  // Frets on the neck, oldest first.
  const std::vector<GameObject*>& FretsOnNeck() const { return m_PoolUsed; }
  int LastSecondCreated() const { return m_LastSecondCreated; }
  int LastSecondPooled() const { return m_LastSecondPooled; }
  void SetOffsets(float offsetToCreate, float offsetToDestroy);

 protected:
  void Update() override;

 private:
  void CreateFret();
  void PrepareToReuse(GameObject* fret);

  float m_OffsetToCreate;
  float m_OffsetToDestroy;
  int m_LastSecondCreated = 0;
  int m_LastSecondPooled = 0;
  bool m_IsStartGame = false;
  GameObject* m_NotesContainer = nullptr;
  Prefab m_FretPrefab;
  std::vector<GameObject*> m_Pool;
  std::vector<GameObject*> m_PoolUsed;
  GameEngine* m_gameEngine = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
};

}  // namespace sqg
