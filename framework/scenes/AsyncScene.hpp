#pragma once

#include <memory>

#include "engine/core/Routine.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg {

class AsyncOperation;

// A scene installed with the game, loaded by name through the engine,
// additively and with activation held back until Activate.
class AsyncScene final : public CustomScene {
 public:
  using CustomScene::CustomScene;

  void Load() override;
  void Activate() override;
  void Release() override;

 private:
  Routine Co_Load();

  std::shared_ptr<AsyncOperation> m_operation;
  bool m_completed = false;
};

}  // namespace sqg
