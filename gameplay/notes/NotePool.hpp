#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gameplay/notes/NoteServices.hpp"

namespace sqg {

class NoteBaseScript;

// A memory pool of note objects of one kind. Objects are made up front (the
// initial size) and whenever all are in use, since the spawner never waits;
// taking one activates it and calls OnSpawned, returning it calls OnDespawned
// and deactivates it.
class NotePool {
 public:
  using Maker = std::function<std::unique_ptr<NoteBaseScript>()>;

  NotePool(Maker maker, int initialSize, const NoteServices& services);
  ~NotePool();
  NotePool(const NotePool&) = delete;
  NotePool& operator=(const NotePool&) = delete;

  NoteBaseScript& Spawn();
  void Despawn(NoteBaseScript& note);

  // Objects made so far, and those resting in the pool.
  std::size_t NumTotal() const { return m_all.size(); }
  std::size_t NumInactive() const { return m_free.size(); }

 private:
  NoteBaseScript& Make();

  Maker m_maker;
  NoteServices m_services;
  std::vector<std::unique_ptr<NoteBaseScript>> m_all;
  std::vector<NoteBaseScript*> m_free;
};

}  // namespace sqg
