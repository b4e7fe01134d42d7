#include "gameplay/notes/FretsSpawner.hpp"

#include <algorithm>

#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/MusicPlayer.hpp"

namespace sqg {

FretsSpawner::FretsSpawner(float offsetToCreate, float offsetToDestroy, float templateZ)
    : m_OffsetToCreate(offsetToCreate), m_OffsetToDestroy(offsetToDestroy), m_templateZ(templateZ) {}

FretsSpawner::~FretsSpawner() {
  if (m_gameEngine != nullptr) {
    m_gameEngine->OnGameStart().Unsubscribe(m_startToken);
    m_gameEngine->OnGameReset().Unsubscribe(m_resetToken);
  }
}

void FretsSpawner::Construct(GameEngine& gameEngine, MusicPlayer& musicPlayer) {
  m_gameEngine = &gameEngine;
  m_musicPlayer = &musicPlayer;
  m_startToken = gameEngine.OnGameStart().Subscribe([this] { StartSpawn(); });
  m_resetToken = gameEngine.OnGameReset().Subscribe([this] { Reset(); });
}

void FretsSpawner::Update() {
  if (!m_IsStartGame) return;
  const float t = m_musicPlayer->time();
  if (t + m_OffsetToCreate > static_cast<float>(m_LastSecondCreated)) CreateFret();
  if (t > m_OffsetToDestroy + static_cast<float>(m_LastSecondPooled) && !m_PoolUsed.empty()) {
    PrepareToReuse(m_PoolUsed.front());
  }
}

void FretsSpawner::CreateFret() {
  Fret* fret = nullptr;
  if (!m_Pool.empty()) {
    fret = m_Pool.front();
    m_Pool.erase(m_Pool.begin());
  } else {
    m_storage.push_back(std::make_unique<Fret>());
    fret = m_storage.back().get();
  }
  fret->active = true;
  fret->localPosition = {0.0F, m_gameEngine->UnitsPerSecond() * static_cast<float>(m_LastSecondCreated), m_templateZ};
  m_PoolUsed.push_back(fret);
  ++m_LastSecondCreated;
}

void FretsSpawner::PrepareToReuse(Fret* fret) {
  const auto it = std::find(m_PoolUsed.begin(), m_PoolUsed.end(), fret);
  if (it == m_PoolUsed.end()) return;
  m_PoolUsed.erase(it);
  m_Pool.push_back(fret);
  fret->active = false;
  ++m_LastSecondPooled;
}

void FretsSpawner::StartSpawn() {
  m_IsStartGame = true;
  if (m_OffsetToCreate <= 0.0F) return;
  while (static_cast<float>(m_LastSecondCreated) < m_OffsetToCreate) CreateFret();
}

void FretsSpawner::Reset() {
  for (Fret* fret : m_PoolUsed) {
    fret->active = false;
    m_Pool.push_back(fret);
  }
  m_PoolUsed.clear();
  m_LastSecondCreated = 0;
  m_LastSecondPooled = 0;
}

}  // namespace sqg
