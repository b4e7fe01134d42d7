#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"

namespace sqg {

namespace di {
class DiContainer;
}

class GameObject;
class Transform;
class World;

// A behaviour attached to a GameObject. Derive, override the lifecycle calls
// you need, and add it with GameObject::AddComponent<T>(args...):
//
//   class Spinner : public Component {
//    public:
//     explicit Spinner(float degreesPerSecond) : m_speed(degreesPerSecond) {}
//    protected:
//     void Update() override { /* rotate by m_speed * DeltaTime */ }
//    private:
//     float m_speed;
//   };
//
// Lifecycle rules (all calls on the main thread, from the frame driver):
// - Awake: once, when the object is first active in the hierarchy (after the
//   scene or template it belongs to was built and injected).
// - OnEnable / OnDisable: each time the component becomes active and enabled
//   (object active in hierarchy and component enabled) or stops being so.
// - Start: once, before the first Update, in the frame after it was enabled.
// - Update every frame; LateUpdate after every component's Update and the
//   routines of the frame.
// - OnDestroy: when destroyed (end of the frame of Destroy, or scene unload),
//   if Awake had run.
// - No call reaches a component of an inactive object.
// Constructors only store their arguments: the object is not attached yet.
class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Routines: stopped by handle, by name (only those started with a name),
  // or all at once; also stopped when the object is deactivated or destroyed.
  // Starting on an inactive object logs an error and returns an invalid handle.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  // Delayed calls by method name: register the callable once (usually in the
  // constructor or Awake), then Invoke("Name", seconds of scaled time).
  // Invoking an unregistered name logs an error.
  void RegisterInvokable(std::string name, std::function<void()> call);
  void Invoke(const std::string& name, double delay);
  void InvokeRepeating(const std::string& name, double delay, double repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

  // For the dependency-injection container: the injection methods of the
  // component's concrete type (its `Injections` list), run once.
  using Injector = void (*)(Component&, di::DiContainer&);
  bool NeedsInjection() const { return m_injector != nullptr && !m_injected; }
  void RunInjection(di::DiContainer& container);

  // Keeps a subscription whose callback uses this component until the
  // component is destroyed. The world ends them right after OnDestroy, before
  // any component of the object is freed, so such a callback never reaches a
  // half-destroyed component, whichever of the two objects goes first. A
  // subscription ended earlier (in OnDisable, say) is a member of its own.
  void Keep(Subscription subscription) { m_kept.push_back(std::move(subscription)); }

  // Delivers a trigger contact; calls OnTriggerEnter when active and enabled.
  void SendTriggerEnter(GameObject& other);

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Another object entered this object's trigger area.
  virtual void OnTriggerEnter(GameObject& other) { (void)other; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* m_gameObject = nullptr;
  Injector m_injector = nullptr;
  std::vector<std::pair<std::string, std::function<void()>>> m_invokables;
  std::vector<Subscription> m_kept;
  int m_liveSlot = -1;   // index in the world's per-frame list while live
  int m_startSlot = -1;  // index in the world's list of Starts to run while waiting there
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_live = false;  // OnEnable ran and OnDisable has not
  bool m_started = false;
  bool m_injected = false;
  bool m_destroyed = false;  // destruction requested
};

}  // namespace sqg

// Component::GetComponent needs the full GameObject.
#include "engine/core/GameObject.hpp"
