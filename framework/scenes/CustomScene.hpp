#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"

namespace sqg {

class AddressableDownloader;
class Component;

// A scene the scene manager can load: installed with the game (AsyncScene)
// or delivered as content (AddressableScene).
class CustomScene {
 public:
  explicit CustomScene(std::string name, Component& runner)
      : m_name(std::move(name)), m_runner(&runner) {}
  virtual ~CustomScene() = default;
  CustomScene(const CustomScene&) = delete;
  CustomScene& operator=(const CustomScene&) = delete;

  const std::string& Name() const { return m_name; }
  // Raised once when the scene is loaded and can be activated.
  Event<CustomScene&>& OnLoadCompleted() { return m_onLoadCompleted; }
  Event<float>& OnProgressChange() { return m_onProgressChange; }

  virtual void Load() = 0;
  virtual void Activate() = 0;
  virtual void Release() = 0;

  // The content key of a scene: product prefix + name + ".scene".
  static std::string GetAddressableSceneUri(const std::string& sceneName);
  // Decides whether the scene is content (a location whose key is exactly the
  // scene's key) or installed, and hands a new, unloaded scene to onCreated,
  // from a routine on `runner` once the content system has answered.
  static void CreateAsync(AddressableDownloader& downloader, const std::string& name,
                          Component& runner,
                          std::function<void(std::shared_ptr<CustomScene>)> onCreated);

 protected:
  Component& Runner() const { return *m_runner; }
  void RaiseProgress(float progress) { m_onProgressChange.Raise(progress); }
  void RaiseLoadCompleted() { m_onLoadCompleted.Raise(*this); }

 private:
  std::string m_name;
  Component* m_runner;
  Signal<CustomScene&> m_onLoadCompleted;
  Signal<float> m_onProgressChange;
};

}  // namespace sqg
