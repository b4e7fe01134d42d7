#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "songs/native/INativeBridge.hpp"
#include "songs/native/NativeBridgeSettings.hpp"

namespace sqg {

class ISaveData;
class Log;
class World;

// What every bridge shares: the links, the connectivity probe and the
// vibration switch of the save data. The save data arrives by injection.
class BaseNativeBridge : public INativeBridge {
 public:
  BaseNativeBridge(World& world, NativeBridgeSettings settings);

  void Construct(ISaveData& saveData) { m_saveData = &saveData; }
  using Injections = di::Inject<&BaseNativeBridge::Construct>;

  void OpenStoreToRate() override;
  void OpenMoreGames() override {}
  bool IsPopupRateEnable() override { return true; }
  // The vibration setting of the save data.
  bool Vibrate(std::int64_t millis, int amplitude) override;
  void IsInternetRecheable(Component& component, std::function<void(bool)> action) override;

  const NativeBridgeSettings& Settings() const { return m_settings; }
  // The address probed when the settings name none: the game's content
  // source, whose reachability is what a failed download depends on.
  void SetContentProbeUrl(std::string url) { m_contentProbeUrl = std::move(url); }
  const std::string& ProbeUrl() const;
  // Makes this the bridge NativeUtils hands out, until the world shuts down.
  void Publish();

 protected:
  World& GetWorld() const { return m_world; }
  sqg::Log& GetLog() const;
  ISaveData* m_saveData = nullptr;

 private:
  World& m_world;
  NativeBridgeSettings m_settings;
  std::string m_contentProbeUrl;
  Subscription m_unpublish;
};

}  // namespace sqg
