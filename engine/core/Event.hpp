#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace sqg {

// Identifies one subscription so that it can be removed again.
struct EventToken {
  std::uint64_t id = 0;
  bool IsValid() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

// An ordered list of callbacks. Anyone holding the event may subscribe and
// unsubscribe; only the owner, through Signal, raises it. Callbacks run in
// subscription order, synchronously. A callback added while the event is being
// raised first runs on the next raise; one removed while it is being raised is
// not called afterwards, even in the same raise.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Callback callback) {
    const EventToken token{++m_lastId};
    m_entries.push_back({token, std::move(callback)});
    return token;
  }

  // Unknown or already removed tokens are ignored. Entries stay in token
  // order, so a subscription is found by halving, and removed ones are
  // erased in bulk: a scene that unsubscribes thousands of objects at once
  // pays for each only once.
  void Unsubscribe(EventToken token) {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), token.id,
                                     [](const Entry& e, std::uint64_t id) { return e.token.id < id; });
    if (it == m_entries.end() || it->token != token || it->removed || !token.IsValid()) return;
    it->removed = true;
    ++m_removed;
    Compact();
  }

  std::size_t SubscriberCount() const { return m_entries.size() - m_removed; }

 protected:
  ~Event() = default;

  void RaiseToSubscribers(Args... args) {
    ++m_raiseDepth;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A deque keeps the running callback in place when a subscriber adds
      // entries; removed entries are only erased once no raise is running.
      if (m_entries[i].removed) continue;
      m_entries[i].callback(args...);
    }
    --m_raiseDepth;
    Compact();
  }

 private:
  struct Entry {
    EventToken token;
    Callback callback;
    bool removed = false;
  };

  // Once removed entries are at least half of them, and no raise runs.
  void Compact() {
    if (m_raiseDepth > 0 || m_removed == 0 || m_removed * 2 < m_entries.size()) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    m_removed = 0;
  }

  std::deque<Entry> m_entries;
  std::uint64_t m_lastId = 0;
  int m_raiseDepth = 0;
  std::size_t m_removed = 0;
};

// The owner's side of an event: keep the Signal private and hand out the
// Event& so that subscribers cannot raise it.
template <class... Args>
class Signal final : public Event<Args...> {
 public:
  void Raise(Args... args) { this->RaiseToSubscribers(std::forward<Args>(args)...); }
};

}  // namespace sqg
