/*
 * Builds the screen on which the player chooses between the game's songs and the music files on
 * the device. The scene context and its installer are created first, then the canvas with the two
 * mode buttons, the search overlay and the permission popup. Pointers to the widgets that change
 * or react are gathered in one struct on the way. That struct goes to the controller at the very
 * end; apart from the popup's OK button, no click is handled here.
 */
#include "screens/mode_selection/ModeSelectionScene.hpp"

#include "engine/di/SceneContext.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/scenes/flow/ScreenInstallers.hpp"
#include "framework/ui/ScreenCanvas.hpp"
#include "screens/mode_selection/ModeSelectionUIController.hpp"

namespace sqg {

namespace {

constexpr render::Color kSecondary{92, 80, 170, 255};

// Builds the permission popup on a canvas object of its own under the owner and returns its
// controller, through which the caller can show it.
PopupController& BuildExplanation(GameObject& owner) {
  ScreenCanvas popup(owner, "PermissionPopup", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(popup.Root(), {940.0f, 760.0f});
  popup.Label(panel, "Title", "PermissionTitle", "Permission needed", {0.5f, 0.16f},
              {860.0f, 120.0f}, 68.0f);
  // The explanation is long: up to four lines.
  popup.Label(panel, "Message", "PermissionMessage",
              "To play your own songs the game needs to read the music files on your device.",
              {0.5f, 0.48f}, {820.0f, 320.0f}, 48.0f, 4);
  ui::Button& ok = popup.Button(panel, "Ok", "Ok", "OK", {0.5f, 0.84f}, {600.0f, 130.0f});
  auto& controller = popup.Object().AddComponent<PopupController>();
  // The lambda refers to the controller, and the controller keeps the subscription, so the two
  // belong together.
  controller.Keep(ok.OnClick().Subscribe([&controller] {
    controller.playSoundClick();
    controller.Hide();
  }));
  // Starts inactive, so the screen opens without the popup.
  popup.Object().SetActive(false);
  return controller;
}

}  // namespace

void ModeSelectionScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext")
      .AddComponent<di::SceneContext>()
      .AddInstaller<ModeSelectionInstaller>();
  ScreenCanvas screen(scene, "ModeSelectionCanvas");
  ui::Widget& root = screen.Root();
  ScreenLayout::Background(root);
  ui::Text& title = screen.Label(root, "Title", "ChooseMode", "Choose a mode", {0.5f, 0.12f},
                                 {760.0f, 180.0f}, 96.0f);
  title.color = Theme::Default().title;
  // The colour and the role name the same theme entry; change them together, here and on the
  // search card.
  title.themeRole = static_cast<std::uint8_t>(ThemeRole::Title);

  ModeSelectionUIController::Widgets widgets;
  widgets.btnBack = &ScreenLayout::BackButton(root);
  widgets.m_ButtonClassic =
      &screen.Button(root, "Classic", "Classic", "Classic", {0.5f, 0.32f}, {860.0f, 240.0f});
  ScreenLayout::AddIcon(*widgets.m_ButtonClassic, render::Icon::Play);
  screen.Label(root, "ClassicInfo", "ClassicDescription", "Play the songs of the game",
               {0.5f, 0.43f}, {900.0f, 90.0f}, 48.0f);
  widgets.m_ButtonLocal = &screen.Button(root, "Local", "Local", "My songs", {0.5f, 0.58f},
                                         {860.0f, 240.0f}, kSecondary);
  ScreenLayout::AddIcon(*widgets.m_ButtonLocal, render::Icon::Folder);
  screen.Label(root, "LocalInfo", "LocalDescription", "Play the MP3 files on your device",
               {0.5f, 0.69f}, {900.0f, 90.0f}, 48.0f);

  auto& loading = root.AddChild<ui::Image>("LoadingLocalSongs");
  loading.rect = ui::RectTransform::Stretch();
  loading.look = ui::Image::Look::Plain;
  loading.color = {0, 0, 0, 200};
  // Touches land on this panel instead of the buttons under it while it is shown. Nothing here
  // hides it; the controller gets the pointer through m_pnlLoadingLocalSongs.
  loading.raycastTarget = true;
  auto& card = loading.AddChild<ui::Image>("SearchCard");
  card.rect = ui::RectTransform::At({0.5f, 0.5f}, {960.0f, 520.0f});
  card.color = Theme::Default().surface;
  card.themeRole = static_cast<std::uint8_t>(ThemeRole::Surface);
  card.raised = true;
  ScreenLayout::Icon(card, "SearchIcon", render::Icon::Note, {0.5f, 0.2f}, 110.0f,
                     Theme::Default().accent);
  screen.Label(card, "Searching", "SearchingLocalSongs", "Searching for songs on your device",
               {0.5f, 0.45f}, {880.0f, 140.0f}, 56.0f, 2);
  // The search's progress: a bar and its percentage.
  auto& track = card.AddChild<ui::Image>("SearchTrack");
  track.rect = ui::RectTransform::At({0.5f, 0.72f}, {760.0f, 36.0f});
  track.color = {0, 0, 0, 120};
  // Half of the track's height of 36, which makes its ends fully round; the bar inside uses the
  // same radius to fit.
  track.cornerRadius = 18.0f;
  auto& bar = track.AddChild<ui::Image>("SearchProgressBar");
  bar.rect = ui::RectTransform::Stretch();
  bar.color = Theme::Default().positive;
  bar.cornerRadius = 18.0f;
  // The bar is stretched over the whole track and the fill alone shows the progress: 0.25 would
  // cover 190 of the 760 units.
  bar.fillAmount = 0.0f;
  widgets.searchProgressBar = &bar;
  // This label takes its text directly, with no localization key, because a percentage needs no
  // translation.
  widgets.txtSearchProgress =
      &ScreenLayout::Label(card, "SearchProgress", "0%", {0.5f, 0.88f}, {400.0f, 80.0f}, 48.0f);
  widgets.txtSearchProgress->richText = false;
  widgets.m_pnlLoadingLocalSongs = &loading;

  widgets.popupPermissionExplanation = &BuildExplanation(screen.Object());
  // Comes last because the controller is built from the struct; a pointer filled in after this
  // line would not be in what it was given.
  screen.Object().AddComponent<ModeSelectionUIController>(widgets);
}

}  // namespace sqg
