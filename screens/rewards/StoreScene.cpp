/*
 * Builds the store screen on one canvas object that also carries its controllers. Clicks on the
 * free-coins and back buttons go to StoreController, the coin label is filled by
 * CoinsPanelController, and the social button is handed to a component that opens its popup scene.
 * Texts given here are paired with keys through LocalizedText, except the coin amount, which is a
 * plain number.
 */
#include "screens/rewards/StoreScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/rewards/CoinsPanelController.hpp"
#include "screens/rewards/StoreController.hpp"
#include "screens/social/OpenPopupSceneComponent.hpp"
#include "screens/social/OpenSocialPopupScene.hpp"

namespace sqg {

void StoreScene::Build(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& screen = scene.CreateGameObject("Canvas");
  auto& canvas = screen.AddComponent<ui::CanvasComponent>(kName);
  screen.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& root = canvas.GetCanvas().Root();
  ScreenLayout::Background(root);
  auto& store = screen.AddComponent<StoreController>();
  screen.AddComponent<LocalizedText>("Store", &ScreenLayout::Title(root, "Store", 0.1F));

  auto& coinsLabel =
      ScreenLayout::Label(root, "CoinsLabel", "Coins", {0.5F, 0.28F}, {700.0F, 90.0F}, 56.0F);
  screen.AddComponent<LocalizedText>("Coins", &coinsLabel);
  auto& coins = screen.AddComponent<CoinsPanelController>();
  ScreenLayout::Icon(root, "CoinIcon", render::Icon::Coin, {0.3F, 0.36F}, 150.0F);
  // The "0" stands only until the panel controller's first Refresh writes the saved amount.
  coins.txtCoins =
      &ScreenLayout::Label(root, "Coins", "0", {0.56F, 0.36F}, {460.0F, 160.0F}, 120.0F);
  coins.txtCoins->color = Theme::Default().accent;

  auto& free = ScreenLayout::Button(root, "FreeCoins", "Free coins", {0.5F, 0.55F},
                                    {800.0F, 180.0F}, {50, 130, 210, 255});
  ScreenLayout::AddIcon(free, render::Icon::Play);
  screen.AddComponent<LocalizedText>("FreeCoins", ScreenLayout::LabelOf(free));
  // Captures a reference to the component, not to a local of Build, so the handler outlives this
  // function. Keep ties the subscription to the same component that the handler calls.
  store.Keep(free.OnClick().Subscribe([&store] { store.ShowReward(); }));
  // More ways to earn: the social popup, loaded beside the store.
  auto& social = ScreenLayout::Button(root, "Social", "Follow us", {0.5F, 0.68F}, {700.0F, 140.0F},
                                      Theme::Default().secondary);
  screen.AddComponent<LocalizedText>("FollowUs", ScreenLayout::LabelOf(social));
  // The component takes the action as a unique_ptr and so owns it; the button is assigned
  // afterwards through its public field.
  screen
      .AddComponent<Actions::Buttons::OpenPopupSceneComponent>(
          std::make_unique<Actions::Buttons::OpenSocialPopupScene>())
      .button = &social;

  auto& back = ScreenLayout::Button(root, "Back", "Back", {0.5F, 0.84F}, {600.0F, 140.0F},
                                    Theme::Default().secondary);
  ScreenLayout::AddIcon(back, render::Icon::Back);
  screen.AddComponent<LocalizedText>("Back", ScreenLayout::LabelOf(back));
  store.Keep(back.OnClick().Subscribe([&store] {
    // The click sound is played here because GoToLastMenu is silent, being shared with the Escape
    // key. ShowReward plays its own, so the free-coins handler above needs no such call.
    store.PlaySoundButton();
    store.GoToLastMenu();
  }));
}

}  // namespace sqg
