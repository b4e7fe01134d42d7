#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sqg {

namespace detail {

// What a subscription needs of the list it was added to, whatever the
// arguments of its callbacks.
class SubscriberList {
 public:
  virtual void Remove(std::uint64_t id) = 0;

 protected:
  ~SubscriberList() = default;
};

// Makes subscriptions for lists other than an event's (see Cancellable.hpp).
struct SubscriptionAccess;

}  // namespace detail

// One callback added to an event. It is removed when the subscription is
// destroyed or Reset, so a subscriber keeps its subscriptions among its
// members (declared after whatever the callbacks use, so that they go first)
// and never unsubscribes by hand. The subscription holds the event's list
// weakly: it may outlive the event, and then ending it does nothing.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : m_list(std::move(other.m_list)), m_id(std::exchange(other.m_id, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      m_list = std::move(other.m_list);
      m_id = std::exchange(other.m_id, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Ends the subscription now; the callback is not called afterwards, even
  // by a raise that is running.
  void Reset() {
    if (const auto list = m_list.lock()) list->Remove(m_id);
    m_list.reset();
    m_id = 0;
  }

  // Still subscribed: neither reset nor outlived by its event.
  bool Active() const { return m_id != 0 && !m_list.expired(); }

 private:
  template <class...>
  friend class Event;
  friend struct detail::SubscriptionAccess;

  Subscription(std::weak_ptr<detail::SubscriberList> list, std::uint64_t id)
      : m_list(std::move(list)), m_id(id) {}

  std::weak_ptr<detail::SubscriberList> m_list;
  std::uint64_t m_id = 0;
};

// An ordered list of callbacks. Anyone holding the event may subscribe; only
// the owner, through Signal, raises it. Callbacks run in subscription order,
// synchronously. A callback added while the event is being raised first runs
// on the next raise; one removed while it is being raised is not called
// afterwards, even in the same raise. A callback may destroy the event that
// calls it: the raise then stops.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Subscription Subscribe(Callback callback) {
    const std::uint64_t id = ++m_list->lastId;
    m_list->entries.push_back({id, std::move(callback)});
    return Subscription(m_list, id);
  }

  std::size_t SubscriberCount() const { return m_list->entries.size() - m_list->removed; }

 protected:
  ~Event() { m_list->closed = true; }

  void RaiseToSubscribers(Args... args) {
    // Held for the raise, so that a callback destroying the event does not
    // free the entries being walked.
    const std::shared_ptr<List> list = m_list;
    ++list->raiseDepth;
    const std::size_t count = list->entries.size();
    for (std::size_t i = 0; i < count && !list->closed; ++i) {
      // A deque keeps the running callback in place when a subscriber adds
      // entries; removed entries are only erased once no raise is running.
      if (list->entries[i].removed) continue;
      list->entries[i].callback(args...);
    }
    --list->raiseDepth;
    list->Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Callback callback;
    bool removed = false;
  };

  struct List final : detail::SubscriberList {
    // Entries stay in id order, so a subscription is found by halving, and
    // removed ones are erased in bulk: a scene that unsubscribes thousands of
    // objects at once pays for each only once. A callback is freed only once
    // the list is in order again, since what it holds may end subscriptions
    // of this list as it goes; the running one is kept until its raise ends.
    void Remove(std::uint64_t id) override {
      const auto it =
          std::lower_bound(entries.begin(), entries.end(), id,
                           [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
      if (it == entries.end() || it->id != id || it->removed) return;
      it->removed = true;
      ++removed;
      Callback freed;
      if (raiseDepth == 0) freed = std::move(it->callback);
      Compact();
    }

    // Once removed entries are at least half of them, and no raise runs.
    void Compact() {
      if (raiseDepth > 0 || removed == 0 || removed * 2 < entries.size()) return;
      std::vector<Callback> freed;
      for (Entry& e : entries) {
        if (e.removed && e.callback) freed.push_back(std::move(e.callback));
      }
      std::erase_if(entries, [](const Entry& e) { return e.removed; });
      removed = 0;
    }

    std::deque<Entry> entries;
    std::uint64_t lastId = 0;
    int raiseDepth = 0;
    std::size_t removed = 0;
    bool closed = false;  // the event is gone; a running raise stops
  };

  std::shared_ptr<List> m_list = std::make_shared<List>();
};

// The owner's side of an event: keep the Signal private and hand out the
// Event& so that subscribers cannot raise it.
template <class... Args>
class Signal final : public Event<Args...> {
 public:
  void Raise(Args... args) { this->RaiseToSubscribers(std::forward<Args>(args)...); }
};

}  // namespace sqg
