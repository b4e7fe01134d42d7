#pragma once

#include <string>

#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"

namespace sqg {

// The game's analytics: one operation per game event. A logging operation
// never fails its caller; without a usable event sink it does nothing.
class IAnalyticsManager : public di::IInitializable, public IAsyncComponent {
 public:
  // The event sink was opened at start-up.
  virtual bool HasValidState() const = 0;
  // A song starts (game engine).
  virtual void LogStartLevel() = 0;
  // A song was won; counts it in the save data and the session.
  virtual void LogEndLevel() = 0;
  virtual void LogRestartLevel() = 0;
  virtual void LogLevelLose() = 0;
  // After every score addition to the save data.
  virtual void LogScore() = 0;
  virtual void LogUnlockAchievement(const std::string& code) = 0;
  virtual void LogEarnCurrency(double value) = 0;
  virtual void LogSpendCurrency(double value) = 0;
  // One of the parameterless events of AnalyticsEvents.
  virtual void LogCustomEvent(const std::string& eventName) = 0;
  virtual void LogScreen(const std::string& screenName) = 0;
};

}  // namespace sqg
