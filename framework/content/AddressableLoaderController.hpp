#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace sqg {

class AddresableSceneDependences;

// Loads and keeps the assets a scene depends on, grouped by scene name,
// tells the scene manager when a scene's dependencies are all loaded, and
// releases them when the scene unloads. Components ask it for assets on
// behalf of their scene (GetAddressableAsync).
//
// A request never waits forever: when a dependency fails, the scene is
// reported as ready anyway once no dependency is still loading (the failure
// is logged as "Error loading asset: " + key, and whoever uses the asset
// finds it missing). A scene whose dependencies are all loaded already is
// reported at once. Loads started by components report nothing to the scene
// manager, so a scene is created once per request.
class AddressableLoaderController : public Component {
 public:
  // One asset loaded for one scene.
  class AddressableObject {
   public:
    AddressableObject(std::string key, std::string scene, const std::string& language);

    // The product prefix in front of the key unless it holds it already,
    // "{lang}" replaced by the language code.
    static std::string GetFinalKey(const std::string& key, const std::string& language);

    const std::string& Key() const { return m_key; }
    const std::string& Scene() const { return m_scene; }
    const std::string& FinalKey() const { return m_finalKey; }
    bool IsLoaded() const { return m_isLoaded; }
    bool IsLoading() const { return m_operation != nullptr; }
    bool Failed() const { return m_failed; }
    const std::shared_ptr<const ContentData>& Obj() const { return m_obj; }

   private:
    friend class AddressableLoaderController;

    std::string m_key;
    std::string m_scene;
    std::string m_finalKey;
    bool m_isLoaded = false;
    bool m_failed = false;
    std::vector<std::function<void(const AddressableObject&)>> m_callbackLoaded;
    std::shared_ptr<ContentOperation<std::shared_ptr<const ContentData>>> m_operation;
    std::shared_ptr<const ContentData> m_obj;
  };

  using LanguageSource = std::function<std::string()>;

  void Construct(AddressableSystem& system);
  using Injections = di::Inject<&AddressableLoaderController::Construct>;

  // Set before each request by the scene manager.
  std::function<void(const std::string&)> onSceneDependenciesLoaded;

  void SetSceneDependences(const AddresableSceneDependences* config) {
    m_SceneDependences = config;
  }
  // The current language code for "{lang}" (Part of localization); "en" until set.
  void SetLanguageSource(LanguageSource source) { m_language = std::move(source); }

  // Throws "Scene not found in config: " + scene for a scene without entry.
  void LoadSceneAddressables(const std::string& scene);
  void UnloadAddressables(const std::string& scene);
  // Delivers the asset (or null when it fails or is of no use) to callback.
  void GetAddressableAsync(const std::string& key, const std::string& scene,
                           std::function<void(std::shared_ptr<const ContentData>)> callback);

  const std::vector<std::unique_ptr<AddressableObject>>& Objects() const { return m_objects; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  AddressableObject& FindOrAdd(const std::string& key, const std::string& scene);
  void StartLoad(AddressableObject& object);
  void Finish(AddressableObject& object);
  void CheckSceneComplete(const std::string& scene);
  std::string Language() const;

  AddressableSystem* m_system = nullptr;
  const AddresableSceneDependences* m_SceneDependences = nullptr;
  LanguageSource m_language;
  std::vector<std::unique_ptr<AddressableObject>> m_objects;
  // Scenes whose request waits for its dependencies.
  std::vector<std::string> m_waitingScenes;
};

}  // namespace sqg
