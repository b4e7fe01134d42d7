#include "screens/social/SocialPopupScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/Popup.hpp"
#include "screens/common/ScreenLayout.hpp"
#include "screens/social/SocialPopupController.hpp"

namespace sqg {

void SocialPopupScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& object = scene.CreateGameObject("SocialPopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>(kName);
  auto& popup = object.AddComponent<Popup>();
  auto& controller = object.AddComponent<SocialPopupController>();
  controller.popup = &popup;
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 820.0F});
  object.AddComponent<LocalizedText>(
      "FollowUs", &ScreenLayout::Label(panel, "Title", "Follow us", {0.5F, 0.14F}, {820.0F, 140.0F}, 70.0F));
  struct Entry {
    const char* name;
    const char* key;
    float y;
    void (SocialPopupController::*handler)();
  };
  for (const Entry& e : {Entry{"Like", "Like", 0.4F, &SocialPopupController::btnLike_Click},
                         Entry{"Follow", "Follow", 0.62F, &SocialPopupController::btnFollow_Click},
                         Entry{"Close", "Close", 0.85F, &SocialPopupController::btnClose_Click}}) {
    auto& button = ScreenLayout::Button(panel, e.name, e.key, {0.5F, e.y});
    object.AddComponent<LocalizedText>(e.key, ScreenLayout::LabelOf(button));
    button.OnClick().Subscribe([&controller, handler = e.handler] { (controller.*handler)(); });
  }
}

}  // namespace sqg
