/*
 * Loads a small JSON asset through the loader controller, takes the template name from its
 * "prefab" field and instantiates the prefab registered under that name below this object's
 * transform. Start only places the request: the copy appears inside the callback, at once if the
 * asset is already loaded, otherwise during a later Update of the controller.
 */
#include "framework/content/AddressableGoCreator.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace sqg {

// The test matches ".prefab" anywhere in the path: "Store" becomes "Store.prefab", while
// "Store.prefab" is kept as it is.
std::string AddressableGoCreator::TemplateKey(const std::string& path) {
  return path.find(".prefab") != std::string::npos ? path : path + ".prefab";
}

void AddressableGoCreator::Start() {
  if (m_adressableLoader == nullptr) return;
  m_Path = TemplateKey(m_Path);
  const std::string sceneName = GetGameObject().GetScene().Name();
  m_adressableLoader->GetAddressableAsync(
      m_Path, sceneName, [this](std::shared_ptr<const ContentData> data) {
        if (!data || m_system == nullptr) return;
        // Parsing, a missing "prefab" field and a value that is not a string all throw; catching
        // here keeps bad content out of the controller's loop.
        try {
          const auto name = nlohmann::json::parse(data->Text()).at("prefab").get<std::string>();
          const Prefab* prefab = m_system->FindPrefab(name);
          if (prefab == nullptr) {
            GetWorld().GetLog().Error("Unknown template: " + name);
            return;
          }
          m_created = &GetWorld().Instantiate(*prefab, &GetGameObject().GetTransform());
        } catch (const std::exception& e) {
          GetWorld().GetLog().Error("Bad template " + m_Path + ": " + e.what());
        }
      });
}

}  // namespace sqg
