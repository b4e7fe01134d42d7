/*
 * Passes a component's requests on to its object and world after checking whether its state allows
 * them. Routines and delayed calls are kept by the world's Routines() under this component's
 * pointer, so stopping by name or all at once concerns this component alone. GetWorld goes through
 * m_gameObject, which AddComponent sets only after the constructor has returned; RegisterInvokable
 * touches just the component's own list and so works in a constructor.
 */
#include "engine/core/Component.hpp"

#include "engine/core/World.hpp"

namespace sqg {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return m_gameObject->GetTransform();
}

World& Component::GetWorld() const {
  return m_gameObject->GetWorld();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  World& world = GetWorld();
  // The flag is stored even when the world is not told. ActiveInHierarchy starts out true, so an
  // object still being built needs its own test here.
  if (m_destroyed || m_gameObject->m_underConstruction || !m_gameObject->ActiveInHierarchy())
    return;
  if (enabled) {
    world.ComponentBecameLive(*this);
  } else {
    world.ComponentStoppedLive(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject->ActiveInHierarchy() && !m_destroyed;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return StartCoroutine({}, std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
  // The enabled flag is not consulted: a disabled component on an active object can still start
  // routines.
  if (!m_gameObject->ActiveInHierarchy() || m_destroyed) {
    GetWorld().GetLog().Error("Routine " + name + " could not be started: the object " +
                              m_gameObject->Name() + " is inactive");
    return {};
  }
  return GetWorld().Routines().Start(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(RoutineHandle handle) {
  GetWorld().Routines().Stop(handle);
}

void Component::StopCoroutine(const std::string& name) {
  GetWorld().Routines().Stop(this, name);
}

void Component::StopAllCoroutines() {
  GetWorld().Routines().StopAll(this);
}

void Component::RegisterInvokable(std::string name, std::function<void()> call) {
  for (auto& [key, existing] : m_invokables) {
    if (key == name) {
      existing = std::move(call);
      return;
    }
  }
  m_invokables.emplace_back(std::move(name), std::move(call));
}

void Component::Invoke(const std::string& name, double delay) {
  InvokeRepeating(name, delay, 0.0);
}

void Component::InvokeRepeating(const std::string& name, double delay, double repeatRate) {
  for (auto& [key, call] : m_invokables) {
    if (key == name) {
      GetWorld().Routines().Invoke(this, name, call, delay, repeatRate);
      return;
    }
  }
  GetWorld().GetLog().Error("Trying to invoke method " + m_gameObject->Name() + "." + name +
                            ": no such method");
}

void Component::CancelInvoke() {
  GetWorld().Routines().CancelInvokes(this);
}

void Component::CancelInvoke(const std::string& name) {
  GetWorld().Routines().CancelInvoke(this, name);
}

bool Component::IsInvoking() const {
  return GetWorld().Routines().IsInvoking(this);
}

bool Component::IsInvoking(const std::string& name) const {
  return GetWorld().Routines().IsInvoking(this, name);
}

void Component::RunInjection(di::DiContainer& container) {
  if (!NeedsInjection()) return;
  // Set before the injector runs, so a nested call during injection returns at once.
  m_injected = true;
  m_injector(*this, container);
}

void Component::SendTriggerEnter(GameObject& other) {
  // A contact arriving before OnEnable has run is dropped, not queued.
  if (m_live) OnTriggerEnter(other);
}

}  // namespace sqg
