#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/wiring/LogcatChecker.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

class ISaveData;
class World;

// Testing mode, switched on by the launch extra "testing" = "true": the base
// classes' Log writes "Dev: " lines only then.
class TestingController : public di::IInitializable {
 public:
  ~TestingController() override;

  void Construct(World& world, ISaveData* saveData);
  // Declared after Construct: the list names members declared above it.
  using Injections = di::Inject<&TestingController::Construct>;
  void Initialize() override;

  static constexpr bool IsDevelopmentBuild() { return build::kDevelopmentBuild; }
  bool IsTestingMode() const { return m_logcatChecker && m_logcatChecker->IsEnable(); }
  sqg::LogcatChecker* LogcatChecker() const { return m_logcatChecker.get(); }

  void Log(const std::string& message);

 private:
  void OnSceneLoaded(const std::string& sceneName);

  World* m_world = nullptr;
  ISaveData* m_saveData = nullptr;
  std::unique_ptr<sqg::LogcatChecker> m_logcatChecker;
  Subscription m_sceneLoadedToken;
};

}  // namespace sqg
