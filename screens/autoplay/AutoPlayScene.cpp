#include "screens/autoplay/AutoPlayScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/wiring/Consts.hpp"
#include "screens/autoplay/AutoPlayController.hpp"
#include "screens/autoplay/AutoPlayLoaderController.hpp"
#include "screens/autoplay/AutoPlaySongStarter.hpp"

namespace sqg {

namespace {
constexpr const char* kFrameworkScene = Consts::Scenes::FrameworkScene;
}

void AutoPlayScene::Build(Scene& scene) {
  // A context without installers: the tool's components are injected from
  // the framework scene's container, the parent of later scenes.
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  GameObject& tool = scene.CreateGameObject(kObjectName);
  tool.AddComponent<AutoPlayController>();
  tool.AddComponent<AutoPlayLoaderController>();
  tool.AddComponent<AutoPlaySongStarter>();
}

Subscription AutoPlayScene::Register(World& world) {
  auto& scenes = world.Scenes();
  scenes.RegisterScene(kName, Build);
  return scenes.SceneLoaded().Subscribe([&scenes](Scene& scene, LoadSceneMode) {
    if (scene.Name() == kFrameworkScene) {
      scenes.LoadSceneAsync(kName, LoadSceneMode::Additive);
    } else if (scene.Name() == kName) {
      // The tool's object is kept by now; the scene itself holds nothing.
      scenes.UnloadSceneAsync(scene);
    }
  });
}

}  // namespace sqg
