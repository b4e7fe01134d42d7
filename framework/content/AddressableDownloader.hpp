#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace sqg {

// Downloads one key's packages and loads the key, reporting progress, for
// scenes and charts. Holds no state between calls: every call's handles
// belong to its routine. (It reaches the content system through the one it
// was given, so it is an injected service rather than a set of statics.)
//
//   downloader.DownloadAndLoad<TrackLevelVersion>(runner, key,
//       [](float p) { ... }, [](std::shared_ptr<TrackLevelVersion> chart) { ... });
//   downloader.DownloadAndLoad<SceneInstance>(runner, "SQ_1/Store.scene", ...);
//
// onLoaded is called exactly once: with the result, or with an empty result
// (null, or a SceneInstance without a scene) after logging what failed.
class AddressableDownloader {
 public:
  // What onLoaded receives for each T.
  template <class T>
  struct ResultOf {
    using type = typename ContentAssetTraits<T>::Result;
  };
  template <class T>
  using Result = typename ResultOf<T>::type;

  AddressableDownloader() = default;
  explicit AddressableDownloader(AddressableSystem& system) : m_system(&system) {}
  void Construct(AddressableSystem& system) { m_system = &system; }
  using Injections = di::Inject<&AddressableDownloader::Construct>;

  AddressableSystem& System() const { return *m_system; }

  template <class T>
  void DownloadAndLoad(Component& runner, const std::string& path,
                       std::function<void(float)> onProgress,
                       std::function<void(Result<T>)> onLoaded) {
    runner.StartCoroutine(Co_DownloadAndLoad<T>(runner.GetWorld().GetLog(), path,
                                                std::move(onProgress), std::move(onLoaded)));
  }

 private:
  template <class T>
  Routine Co_DownloadAndLoad(Log& log, std::string path, std::function<void(float)> onProgress,
                             std::function<void(Result<T>)> onLoaded) {
    const auto report = [&onProgress](float p) {
      if (onProgress) onProgress(p);
    };
    auto size = m_system->GetDownloadSizeAsync(path);
    while (!size->IsDone()) {
      report(size->PercentComplete());
      co_await NextFrame();
    }
    if (!size->Succeeded()) {
      log.Error(size->Error());
      onLoaded(Result<T>{});
      co_return;
    }
    auto download = m_system->DownloadDependenciesAsync(path);
    while (!download->IsDone()) {
      report(download->PercentComplete());
      co_await NextFrame();
    }
    if (!download->Succeeded()) {
      log.Error(download->Error());
      onLoaded(Result<T>{});
      co_return;
    }
    auto load = LoadOperation<T>(path);
    while (!load->IsDone()) {
      report(download->PercentComplete());
      co_await NextFrame();
    }
    if (!load->Succeeded()) {
      log.Error(load->Error());
      onLoaded(Result<T>{});
      co_return;
    }
    Result<T> result = load->Result();
    if (!IsPresent(result)) log.Error("Asset loaded empty: " + path);
    onLoaded(std::move(result));
  }

  template <class T>
  auto LoadOperation(const std::string& path) {
    if constexpr (std::is_same_v<T, SceneInstance>) {
      return m_system->LoadSceneAsync(path);
    } else {
      return m_system->LoadAssetAsync<T>(path);
    }
  }

  static bool IsPresent(const SceneInstance& scene) { return scene.IsValid(); }
  template <class P>
  static bool IsPresent(const P& pointer) {
    return pointer != nullptr;
  }

  AddressableSystem* m_system = nullptr;
};

template <>
struct AddressableDownloader::ResultOf<SceneInstance> {
  using type = SceneInstance;
};

}  // namespace sqg
