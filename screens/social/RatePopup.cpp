/*
 * Builds the rate popup as four panels in one frame and wires their buttons to
 * RatePopupController. The star panel leads to either the store panel or the comment panel, and a
 * sent comment leads to the thanks panel. The controller receives pointers to the panels, the star
 * row and the comment field, and switches between panels through them. Each button callback plays
 * the button sound before it takes its step.
 */
#include "screens/social/RatePopup.hpp"

#include <fmt/format.h>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/social/RatePopupController.hpp"
#include "screens/social/RatePopupStars.hpp"
#include "screens/social/StarToggle.hpp"

namespace sqg {

namespace {

using ui::RectTransform;

// Accepts null so that the result of LabelOf can be passed on directly.
void Localize(GameObject& owner, const char* key, ui::Text* text) {
  if (text != nullptr) owner.AddComponent<LocalizedText>(key, text);
}

// Every panel stretches over the same frame, so two active ones would overlap. Each therefore
// starts inactive, and the controller's ShowOnly activates the one that is needed.
ui::Widget& RatePanel(ui::Widget& root, const char* name) {
  auto& panel = root.AddChild<ui::Image>(name);
  panel.rect = RectTransform::Stretch();
  panel.color = Theme::Default().surface;
  panel.themeRole = static_cast<std::uint8_t>(ThemeRole::Surface);
  panel.cornerRadius = 56.0F;
  panel.SetActive(false);
  return panel;
}

}  // namespace

IRatePopupController& RatePopup::Build(Scene& scene) {
  auto& object = scene.CreateGameObject("RatePopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("RatePopup");
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  canvas.GetCanvas().sortingOrder = 25;
  auto& popup = object.AddComponent<RatePopupController>();
  ui::Widget& frame = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {960.0F, 900.0F});
  // The key serves both as the button's first label and as its localization key. The subscription
  // is kept by the controller that the callbacks refer to, and the returned pointer is for callers
  // that need the button later.
  auto button = [&object, &popup](ui::Widget& parent, const char* name, const char* key, float y,
                                  auto onClick) {
    auto& b = ScreenLayout::Button(parent, name, key, {0.5F, y});
    Localize(object, key, ScreenLayout::LabelOf(b));
    popup.Keep(b.OnClick().Subscribe(onClick));
    return &b;
  };

  ui::Widget& stars = RatePanel(frame, "PutStars");
  Localize(object, "RateQuestion",
           &ScreenLayout::Label(stars, "Question", "Do you like the game?", {0.5F, 0.15F},
                                {880.0F, 160.0F}, 60.0F));
  auto& starsComponent = object.AddComponent<RatePopupStars>();
  for (int i = 0; i < 5; ++i) {
    // The star centres lie 0.18 apart and are symmetric about the middle: 0.14, 0.32, 0.50, 0.68
    // and 0.86 of the panel's width.
    auto& image = ScreenLayout::Icon(stars, fmt::format("Star{}", i), render::Icon::Star,
                                     {0.14F + 0.18F * static_cast<float>(i), 0.45F}, 150.0F);
    auto& star = object.AddComponent<StarToggle>();
    star.image = &image;
    star.SwitchOff();
    // The order in this vector must run from left to right: RatePopupStars uses the position as
    // the star's index and fills the row up to the touched one.
    starsComponent.stars.push_back(&star);
  }
  // The star row needs this button to keep it disabled until a star is touched.
  starsComponent.BtnAccept = button(stars, "Accept", "Accept", 0.8F, [&popup] {
    popup.PlayButtonSound();
    popup.EvaluateRate();
  });
  popup.stars = &starsComponent;
  popup.PutStarsPopup = &stars;

  ui::Widget& store = RatePanel(frame, "RateOnStore");
  Localize(object, "RateOnStore",
           &ScreenLayout::Label(store, "Message", "Rate us in the store", {0.5F, 0.25F},
                                {880.0F, 200.0F}, 60.0F));
  button(store, "RateNow", "RateNow", 0.6F, [&popup] {
    popup.PlayButtonSound();
    popup.OnRateNow();
  });
  // Hides without marking the player as rated, so the question can come back after further calls
  // of Show.
  button(store, "Later", "Later", 0.82F, [&popup] {
    popup.PlayButtonSound();
    popup.Hide();
  });
  popup.RateOnStorePopup = &store;

  ui::Widget& comment = RatePanel(frame, "SendComment");
  Localize(object, "TellUs",
           &ScreenLayout::Label(comment, "Message", "Tell us how to do better", {0.5F, 0.12F},
                                {880.0F, 140.0F}, 56.0F));
  auto& input = comment.AddChild<ui::InputField>("Comment");
  input.rect = RectTransform::At({0.5F, 0.42F}, {860.0F, 300.0F});
  input.characterLimit = 500;
  // OnCommentSend reads the text from this field, so it has to be set for the comment to reach the
  // mail.
  popup.TxtComment = &input;
  button(comment, "Send", "Send", 0.78F, [&popup] {
    popup.PlayButtonSound();
    popup.OnCommentSend();
  });
  popup.SendCommentPopup = &comment;

  ui::Widget& thanks = RatePanel(frame, "Thanks");
  Localize(object, "Thanks",
           &ScreenLayout::Label(thanks, "Message", "Thank you!", {0.5F, 0.35F}, {880.0F, 200.0F},
                                72.0F));
  // The player was already marked as rated when the comment was sent, so this button only has to
  // hide the popup.
  button(thanks, "Close", "Close", 0.75F, [&popup] {
    popup.PlayButtonSound();
    popup.Hide();
  });
  popup.ThanksPopup = &thanks;
  return popup;
}

}  // namespace sqg
