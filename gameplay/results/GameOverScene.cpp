/*
 * Builds the widget tree of the game-over screen and ties it to its controller. One canvas object
 * carries the theme, the localized texts and the controller; the controller receives the song
 * title label, and the two buttons call its handlers.
 */
#include "gameplay/results/GameOverScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "gameplay/results/GameOverUIController.hpp"

namespace sqg {

void GameOverScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& screen = scene.CreateGameObject("Canvas");
  auto& canvas = screen.AddComponent<ui::CanvasComponent>(kName);
  screen.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& root = canvas.GetCanvas().Root();
  ScreenLayout::Background(root, {70, 10, 24, 120});
  auto& controller = screen.AddComponent<GameOverUIController>();
  // The English words stand in the label from the start; the component gets the key "GameOver" and
  // the label to work on.
  screen.AddComponent<LocalizedText>("GameOver", &ScreenLayout::Title(root, "Game over", 0.25F));
  // The song just lost, under the title.
  controller.txtSongTitle = &ScreenLayout::Label(root, "SongTitle", "", {0.5F, 0.34F},
                                                 {GameOverUIController::kTitleWidth, 110.0F},
                                                 GameOverUIController::kTitleFontSize);
  auto& retry = ScreenLayout::Button(root, "Restart", "Retry", {0.5F, 0.55F});
  ScreenLayout::AddIcon(retry, render::Icon::Refresh);
  screen.AddComponent<LocalizedText>("Restart", ScreenLayout::LabelOf(retry));
  // The lambda holds the controller by reference, so the subscription must not outlive it; the
  // controller is therefore the one given the subscription to keep.
  controller.Keep(
      retry.OnClick().Subscribe([&controller] { controller.OnRestartButtonPressed(); }));
  // The way back to the list takes the secondary colour and stands lower than the retry button, at
  // 0.7 of the height against 0.55.
  auto& menu = ScreenLayout::Button(root, "Menu", "Songs", {0.5F, 0.7F}, {760.0F, 140.0F},
                                    Theme::Default().secondary);
  ScreenLayout::AddIcon(menu, render::Icon::Note);
  screen.AddComponent<LocalizedText>("Menu", ScreenLayout::LabelOf(menu));
  controller.Keep(menu.OnClick().Subscribe([&controller] { controller.OnMenuButtonPressed(); }));
}

}  // namespace sqg
