#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace sqg {

class Scene;

// A queued scene load or unload. Loads stop at progress 0.9 while
// activation is held back (SetAllowSceneActivation(false)); once allowed, the
// scene is built and activated at the next frame boundary, progress becomes 1
// and IsDone true.
class AsyncOperation {
 public:
  enum class Kind { Load, Unload };

  AsyncOperation(Kind kind, std::string sceneName, bool allowActivation)
      : m_kind(kind), m_sceneName(std::move(sceneName)), m_allowSceneActivation(allowActivation) {}
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  Kind GetKind() const { return m_kind; }
  const std::string& SceneName() const { return m_sceneName; }
  float Progress() const { return m_progress; }
  bool IsDone() const { return m_done; }
  bool AllowSceneActivation() const { return m_allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }
  // The scene once a load has activated it (nullptr before, and for unloads).
  Scene* GetScene() const { return m_scene; }

  // Raised once when the operation is done.
  Event<AsyncOperation&>& Completed() { return m_completed; }

 private:
  friend class SceneManager;

  Kind m_kind;
  std::string m_sceneName;
  float m_progress = 0.0F;
  bool m_allowSceneActivation;
  bool m_done = false;
  bool m_started = false;
  int m_targetHandle = 0;  // unloads: the scene instance to remove
  Scene* m_scene = nullptr;
  Signal<AsyncOperation&> m_completed;
};

}  // namespace sqg
