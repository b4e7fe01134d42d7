/*
 * Keeps a moving window of fret objects around the current song time, one per whole second.
 * StartSpawn fills the stretch ahead, then Update adds at the far end and retires the oldest.
 * Frets move between m_PoolUsed, ordered by second, and m_Pool, which CreateFret empties before it
 * instantiates more. Two counters hold the next second to create and the next to retire.
 */
#include "gameplay/notes/FretsSpawner.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

FretsSpawner::FretsSpawner(float offsetToCreate, float offsetToDestroy)
    : m_OffsetToCreate(offsetToCreate), m_OffsetToDestroy(offsetToDestroy) {}

FretsSpawner::~FretsSpawner() = default;

void FretsSpawner::SetScene(GameObject& notesContainer, Prefab fretPrefab) {
  m_NotesContainer = &notesContainer;
  m_FretPrefab = std::move(fretPrefab);
}

void FretsSpawner::SetOffsets(float offsetToCreate, float offsetToDestroy) {
  m_OffsetToCreate = offsetToCreate;
  m_OffsetToDestroy = offsetToDestroy;
}

void FretsSpawner::Construct(GameEngine& gameEngine, MusicPlayer& musicPlayer) {
  m_gameEngine = &gameEngine;
  m_musicPlayer = &musicPlayer;
  Keep(gameEngine.OnGameStart().Subscribe([this] { StartSpawn(); }));
  Keep(gameEngine.OnGameReset().Subscribe([this] { Reset(); }));
}

void FretsSpawner::Update() {
  if (!m_IsStartGame) return;
  const float t = m_musicPlayer->time();
  // Adds at most one fret per frame. With a create offset of 3 and seconds 0 to 2 placed, second 3
  // follows once t passes 0.
  if (t + m_OffsetToCreate > static_cast<float>(m_LastSecondCreated)) CreateFret();
  // With a destroy offset of 2, the fret of second 0 goes once t passes 2.
  if (t > m_OffsetToDestroy + static_cast<float>(m_LastSecondPooled) && !m_PoolUsed.empty()) {
    PrepareToReuse(m_PoolUsed.front());
  }
}

void FretsSpawner::CreateFret() {
  GameObject* fret = nullptr;
  if (!m_Pool.empty()) {
    fret = m_Pool.front();
    m_Pool.erase(m_Pool.begin());
    fret->SetActive(true);
  } else {
    Transform* parent = m_NotesContainer != nullptr ? &m_NotesContainer->GetTransform() : nullptr;
    fret = &GetWorld().Instantiate(m_FretPrefab, parent);
  }
  Transform& transform = fret->GetTransform();
  const float z = transform.LocalPosition().z;
  // The second sets the distance along the neck: at 8 units per second, second 3 lies at y = 24.
  // The depth is kept from the object.
  transform.SetLocalPosition(
      {0.0F, m_gameEngine->UnitsPerSecond() * static_cast<float>(m_LastSecondCreated), z});
  m_PoolUsed.push_back(fret);
  ++m_LastSecondCreated;
}

void FretsSpawner::PrepareToReuse(GameObject* fret) {
  const auto it = std::find(m_PoolUsed.begin(), m_PoolUsed.end(), fret);
  if (it == m_PoolUsed.end()) return;
  m_PoolUsed.erase(it);
  m_Pool.push_back(fret);
  fret->SetActive(false);
  // Advances only when a fret was really retired, so it stays the second of the front fret in
  // m_PoolUsed.
  ++m_LastSecondPooled;
}

void FretsSpawner::StartSpawn() {
  m_IsStartGame = true;
  if (m_OffsetToCreate <= 0.0F) return;
  while (static_cast<float>(m_LastSecondCreated) < m_OffsetToCreate) CreateFret();
}

void FretsSpawner::Reset() {
  for (GameObject* fret : m_PoolUsed) {
    fret->SetActive(false);
    m_Pool.push_back(fret);
  }
  m_PoolUsed.clear();
  // Both counters restart together with the emptied list, so the next fret created is second 0
  // again.
  m_LastSecondCreated = 0;
  m_LastSecondPooled = 0;
}

}  // namespace sqg
