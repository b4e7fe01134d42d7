/*
 * Loads a scene through the downloader, keeps the resulting instance, and hands it back to the
 * content system on release.
 */
#include "framework/scenes/AddressableScene.hpp"

#include "framework/content/AddressableDownloader.hpp"

namespace sqg {

AddressableScene::AddressableScene(std::string name, std::string sceneUri,
                                   AddressableDownloader& downloader, Component& runner)
    : CustomScene(std::move(name), runner),
      m_sceneUri(std::move(sceneUri)),
      m_downloader(&downloader) {}

void AddressableScene::Load() {
  // The callbacks capture this, so the scene must outlive the download.
  m_downloader->DownloadAndLoad<SceneInstance>(
      Runner(), m_sceneUri, [this](float progress) { RaiseProgress(progress); },
      [this](SceneInstance instance) {
        // The instance is stored before completion is raised, because handlers use IsEmpty to tell
        // success from failure.
        m_sceneInstance = std::move(instance);
        RaiseProgress(1.0f);
        RaiseLoadCompleted();
      });
}

// Content scenes are activated as they load; nothing is held back.
void AddressableScene::Activate() {}

void AddressableScene::Release() {
  if (IsEmpty()) return;
  m_downloader->System().UnloadSceneAsync(m_sceneInstance);
  // Clearing the instance turns a second Release into a no-op.
  m_sceneInstance = {};
}

}  // namespace sqg
