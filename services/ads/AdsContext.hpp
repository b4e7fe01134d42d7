#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "services/ads/AdsLog.hpp"

namespace sqg {

struct AdsConfigData;
class AdsIntervalController;
class Component;
class IRemoteConfig;
class ISaveData;
class PlayerValues;
namespace ads {
class IAdsSdk;
}

// The screen changes the ad controllers follow (the game's scene manager).
struct AdsSceneEvents {
  Event<const std::string&>* OnSceneLoaded = nullptr;
  Event<const std::string&>* OnSceneUnloaded = nullptr;
  Event<const std::string&>* OnSceneDependenciesLoaded = nullptr;
  std::function<std::string()> CurrentScreen;
};

// What every ad controller is made with. The runner is the ads service's
// object, on which the controllers' routines run.
struct AdsContext {
  ads::IAdsSdk* sdk = nullptr;
  const AdsConfigData* adConfigData = nullptr;
  const IRemoteConfig* remoteConfig = nullptr;
  ISaveData* saveData = nullptr;
  AdsIntervalController* adsIntervalController = nullptr;
  Component* coroutineRunner = nullptr;
  AdsSceneEvents scenes;
  AdsLog log;

  // The player's record; a blank one when no save data is bound.
  const PlayerValues& Player() const;
};

}  // namespace sqg
