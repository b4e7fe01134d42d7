/*
 * Reads the testing switch from the launch extras and lets log lines through only when it is on.
 * Construct supplies the world that Initialize needs, and until Initialize has run, Log writes
 * nothing.
 */
#include "framework/wiring/TestingController.hpp"

#include "engine/core/World.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

TestingController::~TestingController() {
  // The scene handler captures this object, so its subscription must not outlive it.
  m_sceneLoadedToken.Reset();
}

void TestingController::Construct(World& world, ISaveData* saveData) {
  m_world = &world;
  m_saveData = saveData;
}

void TestingController::Initialize() {
  sqg::Log& log = m_world->GetLog();
  log.Info("LogcatChecker init");
  const std::string testing = m_world->Extras().GetStringExtra("testing").value_or("");
  // Only the exact text "true" switches testing on; a missing extra, "1" or "True" leaves it off.
  const bool enabled = !testing.empty() && testing == "true";
  m_logcatChecker = std::make_unique<sqg::LogcatChecker>(*this, enabled);
  if (enabled) {
    log.Info("Estoy en testing!");
    m_sceneLoadedToken = m_world->Scenes().SceneLoaded().Subscribe(
        [this](Scene& scene, LoadSceneMode) { OnSceneLoaded(scene.Name()); });
  }
  // Comes after the checker is made, since Log is silent without one. The save data may be null
  // here.
  if (m_saveData != nullptr && m_saveData->PlayerValues().firstRun) Log("First Run");
}

void TestingController::Log(const std::string& message) {
  if (!IsTestingMode()) return;
  m_world->GetLog().Info(sqg::Log::DevLine(message));
}

void TestingController::OnSceneLoaded(const std::string& sceneName) {
  if (sceneName != Consts::Scenes::MainMenu) return;
  // The identifiers come from the application's resources on a device; the
  // desktop build has none, so the lines show what is configured there.
  Log("Analytics project id: ");
  Log("Ads application id: ");
  Log("Games services application id: ");
}

}  // namespace sqg
