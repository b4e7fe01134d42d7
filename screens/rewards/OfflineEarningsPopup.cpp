/*
 * Assembles the popup as one game object: a canvas, the popup controller, the offline-earnings
 * controller and localized labels. The build only wires things together; with evaluateOnStart set,
 * the controller itself decides in Start whether to show or hide the result.
 */
#include "screens/rewards/OfflineEarningsPopup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "screens/rewards/OfflineEarningsPopupController.hpp"

namespace sqg {

OfflineEarningsPopupController& OfflineEarningsPopup::Build(Scene& scene) {
  auto& object = scene.CreateGameObject("OfflineEarningsPopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("OfflineEarningsPopup");
  canvas.GetCanvas().sortingOrder = 22;
  // Added before the offline-earnings controller, whose Awake looks for a PopupController on the
  // same object when none has been set.
  auto& popup = object.AddComponent<PopupController>();
  auto& offline = object.AddComponent<OfflineEarningsPopupController>();
  offline.popup = &popup;
  offline.evaluateOnStart = true;
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 820.0F});
  object.AddComponent<LocalizedText>(
      "WelcomeBack", &ScreenLayout::Label(panel, "Title", "Welcome back!", {0.5F, 0.13F},
                                          {820.0F, 140.0F}, 70.0F));
  // The "0" is a placeholder that EvaluateAndShow replaces when there are coins to offer.
  offline.m_TxtCoins =
      &ScreenLayout::Label(panel, "Coins", "0", {0.5F, 0.34F}, {600.0F, 180.0F}, 130.0F);
  auto& collect = ScreenLayout::Button(panel, "Collect", "Collect", {0.5F, 0.6F});
  object.AddComponent<LocalizedText>("Collect", ScreenLayout::LabelOf(collect));
  // The lambda captures a reference to the component itself, not to a local of Build, so it stays
  // usable after Build returns for as long as the component exists.
  offline.Keep(collect.OnClick().Subscribe([&offline] { offline.btnCollect_Click(); }));
  auto& twice = ScreenLayout::Button(panel, "DoubleCollect", "x2", {0.5F, 0.83F}, {760.0F, 140.0F},
                                     {50, 130, 210, 255});
  object.AddComponent<LocalizedText>("DoubleCoins", ScreenLayout::LabelOf(twice));
  offline.Keep(twice.OnClick().Subscribe([&offline] { offline.btnDoubleCollect_Click(); }));
  return offline;
}

}  // namespace sqg
