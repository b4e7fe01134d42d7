#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Vector3.hpp"

namespace sqg {

class GameEngine;
class MusicPlayer;

// Places one fret bar per second of track time along the neck ahead of the
// camera and recycles those behind it. Frets are pooled like the notes.
class FretsSpawner {
 public:
  struct Fret {
    Vector3 localPosition;
    bool active = false;
  };

  FretsSpawner(float offsetToCreate, float offsetToDestroy, float templateZ = 0.0F);
  ~FretsSpawner();
  FretsSpawner(const FretsSpawner&) = delete;
  FretsSpawner& operator=(const FretsSpawner&) = delete;

  void Construct(GameEngine& gameEngine, MusicPlayer& musicPlayer);

  void StartSpawn();
  void Reset();
  void Update();

  // Frets on the neck, oldest first.
  const std::vector<Fret*>& FretsOnNeck() const { return m_PoolUsed; }
  int LastSecondCreated() const { return m_LastSecondCreated; }
  int LastSecondPooled() const { return m_LastSecondPooled; }

 private:
  void CreateFret();
  void PrepareToReuse(Fret* fret);

  float m_OffsetToCreate;
  float m_OffsetToDestroy;
  float m_templateZ;
  int m_LastSecondCreated = 0;
  int m_LastSecondPooled = 0;
  bool m_IsStartGame = false;
  std::vector<std::unique_ptr<Fret>> m_storage;
  std::vector<Fret*> m_Pool;
  std::vector<Fret*> m_PoolUsed;
  GameEngine* m_gameEngine = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  EventToken m_startToken;
  EventToken m_resetToken;
};

}  // namespace sqg
