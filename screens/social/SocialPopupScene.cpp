/*
 * Assembles the social popup scene: one object carries the canvas, the popup, its controller and
 * the theming, and a panel holds a badge, a title and three buttons. The buttons come from a small
 * table that pairs each label with the controller method it calls, so a new button is one more
 * row.
 */
#include "screens/social/SocialPopupScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/Popup.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/social/SocialPopupController.hpp"

namespace sqg {

void SocialPopupScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& object = scene.CreateGameObject("SocialPopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>(kName);
  auto& popup = object.AddComponent<Popup>();
  auto& controller = object.AddComponent<SocialPopupController>();
  // SocialPopupController::btnClose_Click does nothing while this pointer is null, so Close works
  // only once it is set.
  controller.popup = &popup;
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 860.0F});
  ScreenLayout::PopupBadge(panel, render::Icon::Star, ThemeRole::Accent);
  auto& title = ScreenLayout::Label(panel, "Title", "Follow us", {0.5F, 0.2F}, {820.0F, 130.0F},
                                    Theme::Type::kHeading);
  title.bold = true;
  object.AddComponent<LocalizedText>("FollowUs", &title);
  struct Entry {
    const char* name;
    const char* key;
    float y;
    render::Color color;
    void (SocialPopupController::*handler)();
  };
  const Theme& theme = Theme::Default();
  for (const Entry& e :
       {Entry{"Like", "Like", 0.42F, theme.primary, &SocialPopupController::btnLike_Click},
        Entry{"Follow", "Follow", 0.62F, theme.info, &SocialPopupController::btnFollow_Click},
        Entry{"Close", "Close", 0.85F, theme.secondary, &SocialPopupController::btnClose_Click}}) {
    auto& button = ScreenLayout::Button(panel, e.name, e.key, {0.5F, e.y},
                                        {ScreenLayout::kButtonWidth, 140.0F}, e.color);
    object.AddComponent<LocalizedText>(e.key, ScreenLayout::LabelOf(button));
    // The handler is copied into the lambda because e refers to a temporary list that is gone
    // after the loop, before a press arrives. A press on the Follow row thus runs
    // controller.btnFollow_Click().
    controller.Keep(button.OnClick().Subscribe(
        [&controller, handler = e.handler] { (controller.*handler)(); }));
  }
}

}  // namespace sqg
