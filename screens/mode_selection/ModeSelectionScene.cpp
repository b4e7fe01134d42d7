#include "screens/mode_selection/ModeSelectionScene.hpp"

#include "engine/di/SceneContext.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/scenes/flow/ScreenInstallers.hpp"
#include "screens/common/ScreenCanvas.hpp"
#include "screens/mode_selection/ModeSelectionUIController.hpp"

namespace sqg {

namespace {

constexpr render::Color kSecondary{92, 80, 170, 255};

PopupController& BuildExplanation(GameObject& owner) {
  ScreenCanvas popup(owner, "PermissionPopup", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(popup.Root(), {940.0f, 760.0f});
  popup.Label(panel, "Title", "PermissionTitle", "Permission needed", {0.5f, 0.16f}, {860.0f, 120.0f}, 68.0f);
  // The explanation is long: up to four lines.
  popup.Label(panel, "Message", "PermissionMessage",
              "To play your own songs the game needs to read the music files on your device.", {0.5f, 0.48f},
              {820.0f, 320.0f}, 48.0f, 4);
  ui::Button& ok = popup.Button(panel, "Ok", "Ok", "OK", {0.5f, 0.84f}, {600.0f, 130.0f});
  auto& controller = popup.Object().AddComponent<PopupController>();
  ok.OnClick().Subscribe([&controller] {
    controller.playSoundClick();
    controller.Hide();
  });
  popup.Object().SetActive(false);
  return controller;
}

}  // namespace

void ModeSelectionScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>().AddInstaller<ModeSelectionInstaller>();
  ScreenCanvas screen(scene, "ModeSelectionCanvas");
  ui::Widget& root = screen.Root();
  ScreenLayout::Background(root);
  screen.Label(root, "Title", "ChooseMode", "Choose a mode", {0.5f, 0.12f}, {980.0f, 180.0f}, 96.0f).color = {
      255, 196, 64, 255};

  ModeSelectionUIController::Widgets widgets;
  widgets.m_ButtonClassic = &screen.Button(root, "Classic", "Classic", "Classic", {0.5f, 0.32f}, {860.0f, 240.0f});
  screen.Label(root, "ClassicInfo", "ClassicDescription", "Play the songs of the game", {0.5f, 0.43f},
               {900.0f, 90.0f}, 48.0f);
  widgets.m_ButtonLocal = &screen.Button(root, "Local", "Local", "My songs", {0.5f, 0.58f}, {860.0f, 240.0f}, kSecondary);
  screen.Label(root, "LocalInfo", "LocalDescription", "Play the MP3 files on your device", {0.5f, 0.69f},
               {900.0f, 90.0f}, 48.0f);

  auto& loading = root.AddChild<ui::Image>("LoadingLocalSongs");
  loading.rect = ui::RectTransform::Stretch();
  loading.look = ui::Image::Look::Plain;
  loading.color = {0, 0, 0, 200};
  loading.raycastTarget = true;
  screen.Label(loading, "Searching", "SearchingLocalSongs", "Searching for songs on your device", {0.5f, 0.5f},
               {960.0f, 140.0f}, 60.0f);
  widgets.m_pnlLoadingLocalSongs = &loading;

  widgets.popupPermissionExplanation = &BuildExplanation(screen.Object());
  screen.Object().AddComponent<ModeSelectionUIController>(widgets);
}

}  // namespace sqg
