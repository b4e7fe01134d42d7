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

  // Unknown or already removed tokens are ignored.
  void Unsubscribe(EventToken token) {
    for (auto& entry : m_entries) {
      if (entry.token == token) {
        entry.token = {};
        m_hasRemoved = true;
      }
    }
    Compact();
  }

  std::size_t SubscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.token.IsValid(); }));
  }

 protected:
  ~Event() = default;

  void RaiseToSubscribers(Args... args) {
    ++m_raiseDepth;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A deque keeps the running callback in place when a subscriber adds
      // entries; removed entries are only erased once no raise is running.
      if (!m_entries[i].token.IsValid()) continue;
      m_entries[i].callback(args...);
    }
    --m_raiseDepth;
    Compact();
  }

 private:
  struct Entry {
    EventToken token;
    Callback callback;
  };

  void Compact() {
    if (m_raiseDepth > 0 || !m_hasRemoved) return;
    std::erase_if(m_entries, [](const Entry& e) { return !e.token.IsValid(); });
    m_hasRemoved = false;
  }

  std::deque<Entry> m_entries;
  std::uint64_t m_lastId = 0;
  int m_raiseDepth = 0;
  bool m_hasRemoved = false;
};

// The owner's side of an event: keep the Signal private and hand out the
// Event& so that subscribers cannot raise it.
template <class... Args>
class Signal final : public Event<Args...> {
 public:
  void Raise(Args... args) { this->RaiseToSubscribers(std::forward<Args>(args)...); }
};

}  // namespace sqg
