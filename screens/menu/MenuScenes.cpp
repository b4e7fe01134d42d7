/*
 * Assembles the main menu and the settings screen in code. Each build adds a scene context with
 * its installer, then a canvas with its widgets, and gathers plain pointers to those widgets in a
 * Widgets struct. The popups and pages are built on the canvas object and join the same struct.
 * The screen's controller receives the struct by value near the end, so every pointer has to be
 * filled in before that. Positions are fractions of the parent, counted from the top left, while
 * sizes are in canvas units.
 */
#include "screens/menu/MenuScenes.hpp"

#include "engine/di/SceneContext.hpp"
#include "engine/ui/Slider.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/scenes/flow/ScreenInstallers.hpp"
#include "framework/ui/ScreenCanvas.hpp"
#include "screens/menu/ButtonToggle.hpp"
#include "screens/menu/MenuUIController.hpp"
#include "screens/menu/OpenGlobalScoresPopupScene.hpp"
#include "screens/menu/PlayOptionsPages.hpp"
#include "screens/menu/SettingsController.hpp"
#include "screens/menu/SkinChooser.hpp"
#include "screens/menu/SkinPreviewImage.hpp"
#include "screens/rewards/CoinsPanelControllerRichText.hpp"
#include "screens/rewards/ScorePanelControllerText.hpp"
#include "screens/social/CloseAppAction.hpp"
#include "screens/social/OpenMediationTestSuite.hpp"
#include "screens/social/OpenPopupSceneComponent.hpp"
#include "services/ads/MediationController.hpp"
#include "services/consent/RevokeConsentPopupController.hpp"

namespace sqg {

namespace {

constexpr render::Color kSecondary{92, 80, 170, 255};
constexpr render::Vec2 kSmallButton{480.0f, 140.0f};

// The exit confirmation: a panel above the menu; yes quits, no closes it.
PopupController& BuildExitPopup(GameObject& owner) {
  // The popup gets a canvas of its own under the owner, so it can be shown and hidden without
  // touching the menu's widgets.
  ScreenCanvas popup(owner, "ExitPopup", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(popup.Root(), {900.0f, 640.0f});
  popup.Label(panel, "Title", "ExitTitle", "Leave the game?", {0.5f, 0.2f}, {820.0f, 120.0f},
              72.0f);
  popup.Label(panel, "Message", "ExitMessage", "Do you really want to quit?", {0.5f, 0.45f},
              {820.0f, 160.0f}, 52.0f, 2);
  ui::Button& yes =
      popup.Button(panel, "Yes", "Yes", "Yes", {0.27f, 0.78f}, {340.0f, 140.0f}, kSecondary);
  ui::Button& no = popup.Button(panel, "No", "No", "No", {0.73f, 0.78f}, {340.0f, 140.0f});
  // The controller sits on the popup's own object, and the click handlers below are kept by it.
  // They capture a reference to the component, not a local copy, so they stay valid after this
  // function returns.
  auto& controller = popup.Object().AddComponent<PopupController>();
  controller.Keep(yes.OnClick().Subscribe(
      [&controller] { Actions::Buttons::CloseAppAction().Execute(controller); }));
  controller.Keep(no.OnClick().Subscribe([&controller] {
    // The click sound is asked for before hiding, while the popup is still up.
    controller.playSoundClick();
    controller.Hide();
  }));
  // The popup starts inactive; MenuUIController shows it when the back key is pressed.
  popup.Object().SetActive(false);
  return controller;
}

// The consent review: withdrawing consent clears it and closes the game, so
// the consent form is asked again at the next start.
PopupController& BuildRevokePopup(GameObject& owner) {
  ScreenCanvas popup(owner, "RevokePopup", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(popup.Root(), {940.0f, 760.0f});
  popup.Label(panel, "Title", "ReviewConsent", "Review consent", {0.5f, 0.16f}, {860.0f, 120.0f},
              68.0f);
  popup.Label(panel, "Message", "RevokeMessage", "Withdraw consent and close the game?",
              {0.5f, 0.40f}, {860.0f, 180.0f}, 52.0f, 2);
  ui::Button& revoke = popup.Button(panel, "Revoke", "RevokeConsent", "Withdraw consent",
                                    {0.5f, 0.62f}, {760.0f, 130.0f}, kSecondary);
  ui::Button& back = popup.Button(panel, "Back", "Back", "Back", {0.5f, 0.84f}, {760.0f, 130.0f});
  auto& controller = popup.Object().AddComponent<PopupController>();
  // Two components share the popup's object: PopupController shows and hides it, while this one
  // carries out the withdrawal. Each keeps the subscription whose handler refers to it.
  auto& revoker = popup.Object().AddComponent<RevokeConsentPopupController>();
  revoker.Keep(revoke.OnClick().Subscribe([&revoker] { revoker.RevokeConsent_click(); }));
  controller.Keep(back.OnClick().Subscribe([&controller] {
    controller.playSoundClick();
    controller.Hide();
  }));
  return controller;
}

}  // namespace

void MenuScenes::BuildMenu(Scene& scene) {
  // The context and its installer come first, ahead of the components below that take injected
  // services.
  scene.CreateGameObject("SceneContext")
      .AddComponent<di::SceneContext>()
      .AddInstaller<MenuInstaller>();
  ScreenCanvas screen(scene, "MenuCanvas");
  ui::Widget& root = screen.Root();
  ScreenLayout::Background(root);
  ScreenLayout::Title(root, "sqguitar", 0.16f);

  // offlineEarningsPopup and instagramPopup are not set for this screen. They stay null, and
  // MenuUIController skips what is null.
  MenuUIController::Widgets widgets;
  // Button returns a reference to a widget that the canvas tree holds. The struct stores only its
  // address and owns nothing.
  widgets.btnPlay = &screen.Button(root, "Play", "Play", "Play", {0.5f, 0.40f}, {820.0f, 200.0f});
  widgets.btnSettings = &screen.Button(root, "Settings", "Settings", "Settings", {0.5f, 0.52f},
                                       {820.0f, 150.0f}, kSecondary);
  widgets.btnFreeCoins = &screen.Button(root, "FreeCoins", "FreeCoins", "Free coins", {0.5f, 0.62f},
                                        {820.0f, 140.0f}, {60, 170, 90, 255});
  widgets.btnLike =
      &screen.Button(root, "Like", "Like", "Like", {0.27f, 0.74f}, kSmallButton, kSecondary);
  widgets.btnInstagram =
      &screen.Button(root, "Follow", "Follow", "Follow", {0.73f, 0.74f}, kSmallButton, kSecondary);
  widgets.btnRate =
      &screen.Button(root, "Rate", "Rate", "Rate", {0.27f, 0.84f}, kSmallButton, kSecondary);
  widgets.btnMoreGames = &screen.Button(root, "MoreGames", "MoreGames", "More games",
                                        {0.73f, 0.84f}, kSmallButton, kSecondary);
  // The leaderboard and the achievements, in a popup scene loaded beside the menu.
  ui::Button& scores = screen.Button(root, "Scores", "GlobalScores", "Global scores",
                                     {0.74f, 0.05f}, {480.0f, 110.0f}, kSecondary);
  // The component takes ownership of the action through the unique_ptr. Its button is set once
  // AddComponent has returned, so the component's constructor cannot use it.
  screen.Object()
      .AddComponent<Actions::Buttons::OpenPopupSceneComponent>(
          std::make_unique<Actions::Buttons::OpenGlobalScoresPopupScene>())
      .button = &scores;
  ScreenLayout::AddIcon(*widgets.btnPlay, render::Icon::Play);
  ScreenLayout::AddIcon(*widgets.btnSettings, render::Icon::Settings);
  ScreenLayout::AddIcon(*widgets.btnFreeCoins, render::Icon::Coin);
  ScreenLayout::AddIcon(scores, render::Icon::Trophy);
  // Must be set before the controller is added below, because the struct is copied there; with a
  // null popup the back key does nothing on this screen.
  widgets.exitPopupGroup = &BuildExitPopup(screen.Object());

  // The player's coins (kept current: the free-coins video adds to them) and
  // total score, top left.
  auto& wallet = root.AddChild<ui::Image>("Wallet");
  // Anchor and pivot are both the top left corner, so the offset is measured from corner to
  // corner: the 520 by 170 panel spans 24 to 544 across and 20 to 190 down.
  wallet.rect = ui::RectTransform::At({0.0f, 0.0f}, {520.0f, 170.0f}, {24.0f, 20.0f});
  wallet.rect.pivot = {0.0f, 0.0f};
  wallet.color = {0, 0, 0, 110};
  auto& coinsCaption =
      screen.Label(root, "CoinsCaption", "Coins", "Coins", {0.2f, 0.035f}, {220.0f, 70.0f}, 44.0f);
  coinsCaption.align = render::TextRenderer::Align::Left;
  auto& coins = screen.Object().AddComponent<CoinsPanelControllerRichText>();
  // The balance is a plain label with no translation key and starts empty, because its text is a
  // number for the coins component to write. The caption beside it is the translated part.
  coins.txtCoins =
      &ScreenLayout::Label(root, "CoinsBalance", "", {0.4f, 0.035f}, {200.0f, 70.0f}, 44.0f);
  coins.txtCoins->align = render::TextRenderer::Align::Left;
  coins.txtCoins->color = Theme::Default().accent;
  ScreenLayout::Icon(root, "CoinIcon", render::Icon::Coin, {0.06f, 0.035f}, 60.0f);
  auto& scoreCaption =
      screen.Label(root, "ScoreCaption", "Score", "Score", {0.2f, 0.075f}, {220.0f, 70.0f}, 44.0f);
  scoreCaption.align = render::TextRenderer::Align::Left;
  // Same arrangement as the coins, one row lower: 0.075 of the height instead of 0.035, with a
  // translated caption and an empty label for the value.
  auto& score = screen.Object().AddComponent<ScorePanelControllerText>();
  score.txtScore =
      &ScreenLayout::Label(root, "TotalScore", "", {0.4f, 0.075f}, {200.0f, 70.0f}, 44.0f);
  score.txtScore->align = render::TextRenderer::Align::Left;
  ScreenLayout::Icon(root, "ScoreIcon", render::Icon::Trophy, {0.06f, 0.075f}, 56.0f,
                     Theme::Default().title);

  // This variant shows the free-coins button, which the base class hides. The struct is copied
  // here, so a later change to widgets would not reach the controller.
  screen.Object().AddComponent<MenuUIControllerSQ2>(widgets);
  // The song list's promotion entry: made here, before the first song list,
  // so the remote settings have arrived by then; it stays for the run.
  scene.CreateGameObject("MediationController").AddComponent<MediationController>();
}

void MenuScenes::BuildSettings(Scene& scene) {
  scene.CreateGameObject("SceneContext")
      .AddComponent<di::SceneContext>()
      .AddInstaller<SettingsInstaller>();
  ScreenCanvas screen(scene, "SettingsCanvas");
  ui::Widget& root = screen.Root();
  ScreenLayout::Background(root);
  ui::Text& title =
      screen.Label(root, "Title", "Settings", "Settings", {0.5f, 0.09f}, {640.0f, 180.0f}, 100.0f);
  title.color = Theme::Default().title;
  title.themeRole = static_cast<std::uint8_t>(ThemeRole::Title);

  // Two switches: a label on the left, the switch on the right.
  const auto addSwitch = [&](const std::string& name, const std::string& key,
                             const std::string& english, float y) {
    // name is used for the objects, key for the translation and english for the default text.
    // "Effects" thus gives the objects EffectsLabel and EffectsSwitch. Label returns a reference,
    // which lets the alignment be set in the same statement.
    screen.Label(root, name + "Label", key, english, {0.36f, y}, {600.0f, 140.0f}, 64.0f).align =
        render::TextRenderer::Align::Left;
    // The address stays valid after the lambda returns, since the switch is created within the
    // scene and not on the stack.
    return &ButtonToggle::BuildSwitch(scene, root, name + "Switch", {0.8f, y});
  };
  SettingsController::Widgets widgets;
  // The rows are 0.065 of the screen height apart, and the volume rows below keep nearly the same
  // step.
  widgets.effectsSwitch = addSwitch("Effects", "Effects", "Effects", 0.175f);
  widgets.vibrationSwitch = addSwitch("Vibration", "Vibration", "Vibration", 0.24f);

  // The two volumes: a label on the left, a bar from silent to full on the right.
  const auto addVolume = [&](const std::string& name, const std::string& key,
                             const std::string& english, float y) {
    // The label is narrower than in the switch rows, 350 instead of 600, to leave room for the 520
    // wide bar.
    screen.Label(root, name + "Label", key, english, {0.245f, y}, {350.0f, 120.0f}, 60.0f).align =
        render::TextRenderer::Align::Left;
    auto& slider = root.AddChild<ui::Slider>(name + "Volume");
    slider.rect = ui::RectTransform::At({0.655f, y}, {520.0f, 64.0f});
    // With whole numbers and a top of 100, one step is one hundredth of the full volume.
    slider.maxValue = 100.0f;
    slider.wholeNumbers = true;
    slider.interactable = true;
    return &slider;
  };
  widgets.musicVolume = addVolume("Music", "SettingsMusic", "Music", 0.31f);
  widgets.soundVolume = addVolume("Sound", "SettingsSounds", "Sounds", 0.375f);

  screen.Label(root, "SkinsLabel", "Skins", "Skins", {0.5f, 0.445f}, {900.0f, 100.0f}, 64.0f);
  // The preview sits midway between the two arrows, at 0.5 between 0.18 and 0.82, and shares their
  // height of 0.555 so that the three read as one row.
  auto& preview = root.AddChild<SkinPreviewImage>("SkinPreview");
  preview.rect = ui::RectTransform::At({0.5f, 0.555f}, {280.0f, 280.0f});
  preview.rect.pivot = {0.5f, 0.5f};
  // Starts empty because the name depends on the chosen skin; SkinChooser receives this label
  // together with the preview.
  auto& skinName = ScreenLayout::Label(root, "SkinName", "", {0.5f, 0.66f}, {600.0f, 90.0f}, 56.0f);
  ui::Button& left =
      ScreenLayout::Button(root, "SkinLeft", "<", {0.18f, 0.555f}, {160.0f, 160.0f}, kSecondary);
  ui::Button& right =
      ScreenLayout::Button(root, "SkinRight", ">", {0.82f, 0.555f}, {160.0f, 160.0f}, kSecondary);
  screen.Object().AddComponent<SkinChooser>(&left, &right, &preview, &skinName,
                                            SkinChooser::DefaultPreviews());

  // The language, in its own name; a press moves to the next one.
  widgets.btnLanguage =
      &ScreenLayout::Button(root, "Language", "", {0.5f, 0.725f}, {976.0f, 120.0f}, kSecondary);

  // Pages about playing, each over the screen, then the links, two to a row, as wide as the
  // screen allows so that translations keep a readable size.
  constexpr render::Vec2 kGridButton{488.0f, 120.0f};
  // The page is built first because the button's handler needs it. The page itself keeps the
  // subscription, so the button that opens it needs no entry in the widgets struct.
  TimingSettingsPopup& timing = PlayOptionsPages::BuildTiming(scene, screen.Object());
  timing.Keep(screen
                  .Button(root, "Timing", "SettingsCalibrate", "Calibrate timing", {0.27f, 0.80f},
                          kGridButton, kSecondary)
                  .OnClick()
                  .Subscribe([&timing] { timing.Open(); }));
  // The controller knows the pages only as popups in this list, so a new page has to be pushed
  // before the controller is added below.
  widgets.pages.push_back(timing.Popup());
  // Follows the same pattern as the timing page: build, let the page keep its opening click, then
  // list its popup.
  KeyBindingsPopup& keys = PlayOptionsPages::BuildKeys(scene, screen.Object());
  keys.Keep(
      screen.Button(root, "Keys", "SettingsKeys", "Keys", {0.73f, 0.80f}, kGridButton, kSecondary)
          .OnClick()
          .Subscribe([&keys] { keys.Open(); }));
  widgets.pages.push_back(keys.Popup());
  widgets.btnPrivacy = &screen.Button(root, "Privacy", "PrivacyPolicy", "Privacy policy",
                                      {0.27f, 0.87f}, kGridButton, kSecondary);
  widgets.btnGDPR = &screen.Button(root, "Consent", "ReviewConsent", "Review consent",
                                   {0.73f, 0.87f}, kGridButton, kSecondary);
  // Back at the top left, as on every screen the back key leaves.
  widgets.btnBack = &ScreenLayout::BackButton(root);
  widgets.popupRevoke = &BuildRevokePopup(screen.Object());
  // Added after the switches, sliders, pages and consent popup, since it takes its own view of the
  // struct as it stands at this point.
  screen.Object().AddComponent<SettingsController>(widgets);

  // Developers only (testing mode): the ads network's test tool.
  auto& testSuite =
      screen.Object().AddComponent<Actions::Buttons::OpenMediationTestSuiteComponent>();
  // The caption is fixed text without a translation key, as only developers read it. The button is
  // assigned after the component exists, like the one for the scores.
  testSuite.button = &ScreenLayout::Button(root, "AdTestSuite", "Ads test", {0.86f, 0.035f},
                                           {260.0f, 90.0f}, kSecondary);
}

}  // namespace sqg
