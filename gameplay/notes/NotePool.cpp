/*
 * Lends out note objects and takes them back, owning them all in m_all while m_free points at
 * those at rest. Spawn reuses the object returned last and makes a new one only when none rests.
 */
#include "gameplay/notes/NotePool.hpp"

#include "gameplay/notes/NoteBaseScript.hpp"

namespace sqg {

NotePool::NotePool(Maker maker, int initialSize, const NoteServices& services)
    : m_maker(std::move(maker)), m_services(services) {
  m_all.reserve(static_cast<std::size_t>(initialSize));
  m_free.reserve(static_cast<std::size_t>(initialSize));
  for (int i = 0; i < initialSize; ++i) m_free.push_back(&Make());
}

NotePool::~NotePool() = default;

NoteBaseScript& NotePool::Make() {
  auto note = m_maker();
  note->Construct(m_services);
  note->Awake();
  m_all.push_back(std::move(note));
  // Keep room to return every object without growing the free list later.
  if (m_free.capacity() < m_all.size()) m_free.reserve(m_all.capacity());
  return *m_all.back();
}

NoteBaseScript& NotePool::Spawn() {
  NoteBaseScript* note = nullptr;
  if (m_free.empty()) {
    note = &Make();
  } else {
    note = m_free.back();
    m_free.pop_back();
  }
  note->SetActive(true);
  note->OnSpawned(this);
  return *note;
}

void NotePool::Despawn(NoteBaseScript& note) {
  note.OnDespawned();
  note.SetActive(false);
  // Each spawn allows one return: a second push would let two spawns share the same object.
  m_free.push_back(&note);
}

}  // namespace sqg
