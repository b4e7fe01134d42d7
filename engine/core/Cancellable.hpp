#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace sqg {

namespace detail {

struct SubscriptionAccess {
  static Subscription Make(std::weak_ptr<SubscriberList> list, std::uint64_t id) {
    return Subscription(std::move(list), id);
  }
};

// One pending callback, shared by the function handed to the request and
// (weakly) by the handle that cancels it.
template <class... Args>
class CancellableCall final : public SubscriberList {
 public:
  explicit CancellableCall(std::function<void(Args...)> callback)
      : m_callback(std::move(callback)) {}

  // Cancelled: the callback and what it holds go now, or once it returns
  // when it is the one cancelling itself.
  void Remove(std::uint64_t) override {
    m_cancelled = true;
    if (m_running == 0) m_callback = nullptr;
  }

  void Call(Args... args) {
    if (m_cancelled) return;
    struct Running {
      CancellableCall& call;
      explicit Running(CancellableCall& c) : call(c) { ++call.m_running; }
      ~Running() {
        if (--call.m_running == 0 && call.m_cancelled) call.m_callback = nullptr;
      }
    } running(*this);
    m_callback(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> m_callback;
  int m_running = 0;
  bool m_cancelled = false;
};

template <class... Args, class F>
std::function<void(Args...)> MakeCancellable(Subscription& handle, F&& callback) {
  auto call = std::make_shared<CancellableCall<Args...>>(
      std::function<void(Args...)>(std::forward<F>(callback)));
  handle = SubscriptionAccess::Make(call, 1);
  return [call](Args... args) {
    // Held for the call: the callback may free the function that holds `call`.
    const auto keep = call;
    keep->Call(std::forward<Args>(args)...);
  };
}

// The parameters of a lambda, read from its call operator.
template <class Member>
struct CallbackParameters;
template <class C, class R, class... Args>
struct CallbackParameters<R (C::*)(Args...) const> {
  template <class F>
  static std::function<void(Args...)> Make(Subscription& handle, F&& callback) {
    return MakeCancellable<Args...>(handle, std::forward<F>(callback));
  }
};
template <class C, class R, class... Args>
struct CallbackParameters<R (C::*)(Args...)> : CallbackParameters<R (C::*)(Args...) const> {};

}  // namespace detail

// A completion callback for an asynchronous request (a load, an ad, a
// dialog) that may answer after its receiver has gone. The request gets the
// returned function, which takes the lambda's parameters; `handle` gets the
// Subscription that cancels it. Once the handle is destroyed or Reset,
// calling the function does nothing, and the callback with what it captured
// is freed at once (a callback that cancels itself is freed when it returns).
// The function may be called more than once and may outlive the handle, or
// the handle the function. Main thread only, as for events.
//   Subscription pending;
//   ads.LoadAppOpenAd(Cancellable(pending, [this](bool loaded) { ... }));
template <class F>
auto Cancellable(Subscription& handle, F&& callback) {
  using Parameters = detail::CallbackParameters<decltype(&std::decay_t<F>::operator())>;
  return Parameters::Make(handle, std::forward<F>(callback));
}

// The same, cancelled when `owner` is destroyed: the handle is kept with the
// owner's subscriptions (Component::Keep), which end right after its OnDestroy.
template <class F>
auto Cancellable(Component& owner, F&& callback) {
  Subscription handle;
  auto function = Cancellable(handle, std::forward<F>(callback));
  owner.Keep(std::move(handle));
  return function;
}

}  // namespace sqg
