#include "screens/menu/GlobalScoresPopupScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "screens/common/ScreenLayout.hpp"
#include "screens/menu/PopupGlobalScoresUI.hpp"

namespace sqg {

void GlobalScoresPopupScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& object = scene.CreateGameObject(kName);
  auto& canvas = object.AddComponent<ui::CanvasComponent>(kName);
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 1000.0F});
  object.AddComponent<LocalizedText>(
      "GlobalScores", &ScreenLayout::Label(panel, "Title", "Global scores", {0.5F, 0.11F}, {820.0F, 140.0F}, 70.0F));

  const auto addButton = [&](const char* name, const char* key, const char* english, float y) -> ui::Button& {
    auto& button = ScreenLayout::Button(panel, name, english, {0.5F, y});
    object.AddComponent<LocalizedText>(key, ScreenLayout::LabelOf(button));
    return button;
  };
  PopupGlobalScoresUI::Buttons buttons;
  buttons.viewGlobalScores = &addButton("Leaderboard", "Leaderboard", "Best scores", 0.31F);
  buttons.submitGlobalScores = &addButton("SubmitScore", "SubmitScore", "Send my score", 0.48F);
  buttons.showAchievements = &addButton("Achievements", "Achievements", "Achievements", 0.65F);
  ui::Button& close = addButton("Close", "Back", "Back", 0.86F);

  auto& popup = object.AddComponent<PopupGlobalScoresUI>(buttons);
  close.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    popup.OnCancelPressed();
  });
}

}  // namespace sqg
