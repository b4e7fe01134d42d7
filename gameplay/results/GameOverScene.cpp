#include "gameplay/results/GameOverScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "gameplay/results/GameOverUIController.hpp"
#include "screens/common/ScreenLayout.hpp"

namespace sqg {

void GameOverScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& screen = scene.CreateGameObject("Canvas");
  auto& canvas = screen.AddComponent<ui::CanvasComponent>(kName);
  ui::Widget& root = canvas.GetCanvas().Root();
  ScreenLayout::Background(root, {40, 14, 24, 255});
  auto& controller = screen.AddComponent<GameOverUIController>();
  screen.AddComponent<LocalizedText>("GameOver", &ScreenLayout::Title(root, "Game over", 0.25F));
  auto& retry = ScreenLayout::Button(root, "Restart", "Retry", {0.5F, 0.55F});
  screen.AddComponent<LocalizedText>("Restart", ScreenLayout::LabelOf(retry));
  retry.OnClick().Subscribe([&controller] { controller.OnRestartButtonPressed(); });
  auto& menu = ScreenLayout::Button(root, "Menu", "Songs", {0.5F, 0.7F}, {760.0F, 140.0F}, {70, 60, 130, 255});
  screen.AddComponent<LocalizedText>("Menu", ScreenLayout::LabelOf(menu));
  menu.OnClick().Subscribe([&controller] { controller.OnMenuButtonPressed(); });
}

}  // namespace sqg
