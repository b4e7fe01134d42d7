/*
 * Decides which kind of scene object a name gets by asking the content system for its key. The
 * query runs in a routine, and the new scene reaches the caller through a callback, not yet
 * loaded.
 */
#include "framework/scenes/CustomScene.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/scenes/AddressableScene.hpp"
#include "framework/scenes/AsyncScene.hpp"
#include "framework/wiring/SQVersion.hpp"

namespace sqg {

namespace {

// The name and callback are taken by value because the routine outlives the call that started it.
// The downloader and runner are references and must stay alive until it ends.
Routine Co_Create(AddressableDownloader& downloader, std::string name, Component& runner,
                  std::function<void(std::shared_ptr<CustomScene>)> onCreated) {
  const std::string key = CustomScene::GetAddressableSceneUri(name);
  auto locations = downloader.System().LoadResourceLocationsAsync(key);
  while (!locations->IsDone()) co_await NextFrame();
  bool addressable = false;
  for (const ResourceLocation& location : locations->Result()) {
    // Only an exact key match counts; a location returned under another primary key leaves the
    // scene an installed one.
    if (location.PrimaryKey == key) addressable = true;
  }
  // Released only after the loop has finished reading the results.
  locations->Release();
  std::shared_ptr<CustomScene> scene;
  if (addressable) {
    scene = std::make_shared<AddressableScene>(name, key, downloader, runner);
  } else {
    scene = std::make_shared<AsyncScene>(name, runner);
  }
  onCreated(std::move(scene));
}

}  // namespace

std::string CustomScene::GetAddressableSceneUri(const std::string& sceneName) {
  return std::string(SQVersion::GetPrefix()) + sceneName + ".scene";
}

void CustomScene::CreateAsync(AddressableDownloader& downloader, const std::string& name,
                              Component& runner,
                              std::function<void(std::shared_ptr<CustomScene>)> onCreated) {
  runner.StartCoroutine(Co_Create(downloader, name, runner, std::move(onCreated)));
}

}  // namespace sqg
