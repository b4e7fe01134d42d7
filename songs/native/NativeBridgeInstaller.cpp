/*
 * Registers one bridge object under three types, so users of the wide and the narrow interfaces
 * share it. The method given to the container gathers the data folder and devices, has the factory
 * make the bridge, sets the probe address and publishes it. Paths, drawing, events, content and
 * localization are optional: each is looked up with TryResolve.
 */
#include "songs/native/NativeBridgeInstaller.hpp"

#include "engine/backend/sdl/SdlHaptics.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/EventSystem.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "songs/native/NativeBridgeFactory.hpp"

namespace sqg {

void NativeBridgeInstaller::BindBridge(di::DiContainer& container) {
  container.Bind<BaseNativeBridge, INativeBridge, IMp3CopyBridge>()
      .FromMethod([](di::DiContainer& c) -> std::unique_ptr<BaseNativeBridge> {
        World& world = c.GetWorld();
        Paths* paths = c.TryResolve<Paths>();
        const auto dataFolder =
            paths ? paths->PersistentDataPath() : Paths::DefaultPersistentDataPath();
        DesktopNativeBridge::Devices devices;
        devices.tagReader = nullptr;  // the factory's TagLib reader
        const bool windowed = world.Platform().Name() != "headless";
        // A headless run gets no haptics device, so SDL haptics are created only with a window
        // platform.
        if (windowed) devices.haptics = std::make_unique<SdlHaptics>();
        devices.drawables = c.TryResolve<render::DrawRegistry>();
        devices.events = c.TryResolve<ui::EventSystem>();
        // Looked up when a message is shown: localization comes up after the bridge.
        devices.localize = [&c](const std::string& key, const std::string& fallback) {
          // The lookup runs through the captured container, which must outlive the bridge. Until a
          // localization manager is bound, the fallback text is used.
          auto* localization = c.TryResolve<ILocalizationManager>();
          return localization != nullptr ? localization->GetLocalizedValue(key, fallback)
                                         : fallback;
        };
        auto bridge = NativeBridgeFactory::Create(world, dataFolder, std::move(devices));
        if (auto* content = c.TryResolve<AddressableSystem>()) {
          bridge->SetContentProbeUrl(content->SourceUrl() + "/" +
                                     AddressableSystem::kCatalogueFile);
        }
        // Comes last, when the probe address is already set.
        bridge->Publish();
        return bridge;
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace sqg
