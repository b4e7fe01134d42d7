/*
 * Gives the core tests a quiet headless world with a fixed frame length, and a component that
 * writes its lifecycle calls to a list owned by the test, so that order can be compared exactly.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"

namespace sqg::test {

// A world on a 10 fps virtual clock with one empty active scene.
inline std::unique_ptr<World> MakeWorld(LaunchExtras extras = {}) {
  // Each frame is 0.1 s of virtual time, so Step(5) is half a second however long the test really
  // takes.
  auto world = std::make_unique<World>(std::make_unique<HeadlessPlatform>(10.0), std::move(extras));
  world->GetLog().SetQuiet(true);
  world->Scenes().CreateScene("Test");
  return world;
}

// Records every lifecycle call as "name:Call".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { m_log.push_back(m_name + ":" + call); }
  // Held by reference and written to until OnDestroy, so the list must outlive the component.
  std::vector<std::string>& m_log;
  std::string m_name;
};

}  // namespace sqg::test
