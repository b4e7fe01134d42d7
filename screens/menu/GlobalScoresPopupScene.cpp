/*
 * Builds the global scores popup in code. A single game object carries the canvas, the theming,
 * the localized texts and the popup logic, so they share one lifetime. The widgets are made first,
 * because the logic component takes the finished buttons in its constructor; the close button is
 * wired separately at the end.
 */
#include "screens/menu/GlobalScoresPopupScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/menu/PopupGlobalScoresUI.hpp"

namespace sqg {

void GlobalScoresPopupScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& object = scene.CreateGameObject(kName);
  auto& canvas = object.AddComponent<ui::CanvasComponent>(kName);
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 1060.0F});
  ScreenLayout::PopupBadge(panel, render::Icon::Trophy, ThemeRole::Accent);
  auto& title = ScreenLayout::Label(panel, "Title", "Global scores", {0.5F, 0.17F},
                                    {820.0F, 130.0F}, Theme::Type::kHeading);
  title.bold = true;
  object.AddComponent<LocalizedText>("GlobalScores", &title);

  const Theme& theme = Theme::Default();
  // Captures by reference, which works because it is only called while Build runs. The English
  // text is what the label is created with, and the LocalizedText on the shared object links that
  // label to its key.
  const auto addButton = [&](const char* name, const char* key, const char* english, float y,
                             render::Color color, render::Icon icon) -> ui::Button& {
    auto& button = ScreenLayout::Button(panel, name, english, {0.5F, y},
                                        {ScreenLayout::kButtonWidth, 140.0F}, color);
    if (icon != render::Icon::None) ScreenLayout::AddIcon(button, icon);
    object.AddComponent<LocalizedText>(key, ScreenLayout::LabelOf(button));
    return button;
  };
  PopupGlobalScoresUI::Buttons buttons;
  // The three actions sit 0.15 of the panel's 1060 units apart, which is 159, so buttons 140 tall
  // leave gaps of 19. Close stands further down, apart from them.
  buttons.viewGlobalScores = &addButton("Leaderboard", "Leaderboard", "Best scores", 0.34F,
                                        theme.primary, render::Icon::Trophy);
  buttons.submitGlobalScores = &addButton("SubmitScore", "SubmitScore", "Send my score", 0.49F,
                                          theme.info, render::Icon::Up);
  buttons.showAchievements = &addButton("Achievements", "Achievements", "Achievements", 0.64F,
                                        theme.positive, render::Icon::Star);
  ui::Button& close =
      addButton("Close", "Back", "Back", 0.86F, theme.secondary, render::Icon::Back);

  auto& popup = object.AddComponent<PopupGlobalScoresUI>(buttons);
  // The popup keeps the subscription itself, so the captured reference is not used after the popup
  // is gone.
  popup.Keep(close.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    popup.OnCancelPressed();
  }));
}

}  // namespace sqg
