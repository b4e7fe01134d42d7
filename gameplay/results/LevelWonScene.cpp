/*
 * Builds the objects and widgets of the level-won screen and hands their pointers to one
 * controller, which later fills and animates them. The controller is made first, and each helper
 * adds a part of the screen and stores its widgets in the controller's fields. The stars and the
 * two popups get objects of their own, while the counters, statistics and buttons hang on the main
 * canvas. Panels are placed in canvas units from the top, so a change to the height of one may
 * call for moving those below it.
 */
#include "gameplay/results/LevelWonScene.hpp"

#include <fmt/format.h>

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "gameplay/results/BottomButtonsController.hpp"
#include "gameplay/results/CoinAnimationHolderSQ1.hpp"
#include "gameplay/results/CollectCoinsLevelWonController.hpp"
#include "gameplay/results/HitErrorHistogram.hpp"
#include "gameplay/results/LevelWonUIControllerSQ1.hpp"
#include "gameplay/results/ScoreAnimatorSQ1.hpp"
#include "gameplay/results/StarLevelWonController.hpp"
#include "gameplay/results/StarsLevelWonController.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"

namespace sqg {

namespace {

using ui::RectTransform;

// Ties a text to its localization key. A null text is skipped, so the result of a label lookup can
// be passed straight in.
void Localize(GameObject& owner, const char* key, ui::Text* text) {
  if (text != nullptr) owner.AddComponent<LocalizedText>(key, text);
}

// A number field that reads "0" until a controller or an animator writes to it. Rich text is off
// because it holds plain figures.
ui::Text& Value(ui::Widget& parent, const char* name, render::Vec2 anchor, float fontSize = 64.0F) {
  auto& text = ScreenLayout::Label(parent, name, "0", anchor, {300.0F, 90.0F}, fontSize);
  text.richText = false;
  return text;
}

// A raised card centred at `centreY` canvas units from the top.
ui::Widget& Panel(ui::Widget& root, const char* name, float centreY, float height) {
  auto& panel = root.AddChild<ui::Image>(name);
  // The anchor is the middle of the top edge, and the pivot set next makes `centreY` the middle of
  // the card. The counters at 560 with height 230 thus reach from 445 to 675.
  panel.rect = RectTransform::At({0.5F, 0.0F}, {980.0F, height}, {0.0F, centreY});
  panel.rect.pivot = {0.5F, 0.5F};
  panel.color = Theme::Default().surface;
  // The role is stored beside the colour so that the theme can tell which of its colours this card
  // wears.
  panel.themeRole = static_cast<std::uint8_t>(ThemeRole::Surface);
  panel.raised = true;
  return panel;
}

// Each star has a widget on the canvas for its picture and a scene object for its behaviour. The
// holder lists the behaviours from left to right, and the controller knows only the holder.
void BuildStars(Scene& scene, ui::Widget& root, LevelWonUIControllerSQ1& controller) {
  auto& holder = scene.CreateGameObject("Stars").AddComponent<StarsLevelWonController>();
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and higher: the three make an arc. An empty
    // slot shows where each star lands.
    const float size = i == 1 ? 230.0F : 180.0F;
    // The stars stand at 0.26, 0.50 and 0.74 of the width; the middle one is at 0.155 of the
    // height instead of 0.17.
    const render::Vec2 at{0.26F + 0.24F * static_cast<float>(i), i == 1 ? 0.155F : 0.17F};
    // The slot is the same icon at the same place and size, nearly transparent, and is added
    // before its star.
    ScreenLayout::Icon(root, fmt::format("StarSlot{}", i), render::Icon::Star, at, size,
                       {255, 255, 255, 40});
    auto& image = ScreenLayout::Icon(root, fmt::format("Star{}", i), render::Icon::Star, at, size,
                                     Theme::Default().accent);
    // This object shares its name with the image widget, but one lives in the scene and the other
    // in the canvas.
    auto& star =
        scene.CreateGameObject(fmt::format("Star{}", i)).AddComponent<StarLevelWonController>();
    star.image = &image;
    holder.stars[static_cast<std::size_t>(i)] = &star;
  }
  controller.starsController = &holder;
}

// Score on the left and coins on the right of one card. The animators sit on the screen object and
// each gets the text it counts up, so the controller starts the animators and does not write these
// two numbers itself.
void BuildCounters(GameObject& screen, ui::Widget& root, LevelWonUIControllerSQ1& controller) {
  ui::Widget& panel = Panel(root, "Counters", 560.0F, 230.0F);
  auto& scoreLabel =
      ScreenLayout::Label(panel, "ScoreLabel", "Score", {0.27F, 0.27F}, {400.0F, 70.0F}, 46.0F);
  scoreLabel.color = Theme::Default().muted;
  Localize(screen, "Score", &scoreLabel);
  auto& score = screen.AddComponent<ScoreAnimatorSQ1>();
  score.txtScore = &Value(panel, "Score", {0.27F, 0.66F}, 84.0F);
  score.txtScore->bold = true;
  controller.scoreAnimator = &score;
  auto& coinsLabel =
      ScreenLayout::Label(panel, "CoinsLabel", "Coins", {0.73F, 0.27F}, {400.0F, 70.0F}, 46.0F);
  coinsLabel.color = Theme::Default().muted;
  Localize(screen, "Coins", &coinsLabel);
  ScreenLayout::Icon(panel, "CoinIcon", render::Icon::Coin, {0.58F, 0.66F}, 76.0F);
  auto& coins = screen.AddComponent<CoinAnimationHolderSQ1>();
  coins.txtCoinCounter = &Value(panel, "Coins", {0.76F, 0.66F}, 84.0F);
  coins.txtCoinCounter->color = Theme::Default().accent;
  controller.coinAnimator = &coins;
}

// Two cards: the count of each grade, and below it the maximum combo, the hit errors and the hit
// rate. Both cards are also handed over as whole widgets, because the controller fades and slides
// them in as one piece.
void BuildStats(GameObject& screen, ui::Widget& root, LevelWonUIControllerSQ1& controller) {
  ui::Widget& combo = Panel(root, "ComboStats", 830.0F, 250.0F);
  // The order here must match the colours and the targets below, and the order of the session's
  // combo statistics, which the controller reads by the same index. These words also serve as the
  // localization keys.
  static constexpr const char* kGrades[4] = {"Perfect", "Good", "Bad", "Miss"};
  // The grades in the colours a player learns on the neck, best to worst.
  static constexpr render::Color kGradeColors[4] = {
      {120, 230, 140, 255}, {110, 190, 255, 255}, {255, 190, 90, 255}, {255, 110, 110, 255}};
  // Pointers to the controller's own fields, so the loop can set each field to the value text it
  // creates.
  ui::Text** targets[4] = {&controller.txtComboPerfect, &controller.txtComboGood,
                           &controller.txtComboBad, &controller.txtComboMiss};
  for (int i = 0; i < 4; ++i) {
    // Centres of four equal columns: 0.125, 0.375, 0.625 and 0.875 of the card's width.
    const float x = 0.125F + 0.25F * static_cast<float>(i);
    auto& label = ScreenLayout::Label(combo, std::string(kGrades[i]) + "Label", kGrades[i],
                                      {x, 0.3F}, {230.0F, 70.0F}, 42.0F);
    label.color = kGradeColors[i];
    Localize(screen, kGrades[i], &label);
    *targets[i] = &Value(combo, kGrades[i], {x, 0.68F});
  }
  controller.ComboStatsAnimator = &combo;

  ui::Widget& stats = Panel(root, "Stats", 1080.0F, 220.0F);
  auto& maxLabel = ScreenLayout::Label(stats, "MaxComboLabel", "Max combo", {0.17F, 0.3F},
                                       {320.0F, 70.0F}, 40.0F);
  maxLabel.color = Theme::Default().muted;
  Localize(screen, "MaxCombo", &maxLabel);
  controller.txtMaxCombo = &Value(stats, "MaxCombo", {0.17F, 0.7F});
  auto& rateLabel =
      ScreenLayout::Label(stats, "HitRateLabel", "Hit rate", {0.83F, 0.3F}, {320.0F, 70.0F}, 40.0F);
  rateLabel.color = Theme::Default().muted;
  Localize(screen, "HitRate", &rateLabel);
  controller.txtHitRate = &Value(stats, "HitRate", {0.83F, 0.7F});
  // Between the two: how early or late the hits came.
  auto& hitErrors = stats.AddChild<HitErrorHistogram>("HitErrors");
  // At this height of 200 units the histogram keeps 116 for its bars, after the 84 its captions
  // take.
  hitErrors.rect = RectTransform::At({0.5F, 0.5F}, {340.0F, 200.0F});
  Localize(screen, "HitErrorTitle", hitErrors.title);
  Localize(screen, "HitEarly", hitErrors.earlyLabel);
  Localize(screen, "HitLate", hitErrors.lateLabel);
  controller.hitErrors = &hitErrors;
  controller.StatsAnimator = &stats;
}

// Lays out the buttons from a table. The main ones sit directly in the button area and the social
// ones in a container inside it, so the controller can address that group as a whole.
void BuildButtons(GameObject& screen, ui::Widget& root, LevelWonUIControllerSQ1& controller) {
  auto& buttons = root.AddChild<ui::Widget>("Buttons");
  // Below the stats and above the banner's strip.
  buttons.rect = RectTransform::At({0.5F, 0.0F}, {1080.0F, ScreenLayout::kSafeBottom - 1200.0F},
                                   {0.0F, 1200.0F});
  // The pivot is the top edge, so the area begins at 1200 units and ends at the safe bottom. The
  // card above it ends at 1190.
  buttons.rect.pivot = {0.5F, 0.0F};
  controller.ButtonsAnimator = &buttons;
  screen.AddComponent<BottomButtonsController>();
  // One row for each button: widget name, localization key, place, size and the controller method
  // to call. The methods are those of the base controller class, which the concrete controller
  // inherits.
  struct Entry {
    const char* name;
    const char* key;
    render::Vec2 anchor;
    render::Vec2 size;
    void (LevelWonUIController::*handler)();
  };
  const Entry entries[] = {
      {"Next",
       "NextSong",
       {0.5F, 0.15F},
       {760.0F, 140.0F},
       &LevelWonUIController::PlayNextSongOnClick},
      {"Restart", "Restart", {0.28F, 0.47F}, {440.0F, 130.0F}, &LevelWonUIController::RestartGame},
      {"Menu", "Menu", {0.72F, 0.47F}, {440.0F, 130.0F}, &LevelWonUIController::GoToMenu},
      {"Like", "Like", {0.2F, 0.8F}, {300.0F, 120.0F}, &LevelWonUIController::btnLike_Click},
      {"Follow", "Follow", {0.5F, 0.8F}, {300.0F, 120.0F}, &LevelWonUIController::btnFollow_Click},
      {"Share", "Share", {0.8F, 0.8F}, {300.0F, 120.0F}, &LevelWonUIController::btnShare_Click},
  };
  auto& facebook = buttons.AddChild<ui::Widget>("FacebookButtons");
  // The container fills the button area, so an anchor means the same place under either parent.
  facebook.rect = RectTransform::Stretch();
  controller.FacebookButtonsContainer = &facebook;
  for (const Entry& e : entries) {
    // The row's height on the screen decides its kind. "Next" at 0.15 gets the primary colour and
    // the play icon, "Restart" and "Menu" at 0.47 the secondary colour, and the three at 0.8 go to
    // the social container. Moving a button across 0.3 or 0.6 changes its look or its parent.
    const bool social = e.anchor.y > 0.6F;
    auto& parent = social ? facebook : buttons;
    const render::Color color =
        social || e.anchor.y > 0.3F ? Theme::Default().secondary : Theme::Default().primary;
    // The key doubles as the first caption, and the label is then given to localization under that
    // key.
    auto& button = ScreenLayout::Button(parent, e.name, e.key, e.anchor, e.size, color);
    if (e.anchor.y < 0.3F) ScreenLayout::AddIcon(button, render::Icon::Play);
    Localize(screen, e.key, ScreenLayout::LabelOf(button));
    // The handler is copied into the lambda because the table is local and gone by the time of a
    // click. The controller is held by reference and keeps the subscription itself.
    controller.Keep(button.OnClick().Subscribe(
        [&controller, handler = e.handler] { (controller.*handler)(); }));
  }
}

// The popup that shows the won coins and offers to double them. It has its own object and canvas,
// so it can be switched on and off apart from the screen.
CollectCoinsLevelWonController& BuildCollectPopup(Scene& scene) {
  auto& object = scene.CreateGameObject("CollectCoinsPopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("CollectCoinsPopup");
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  // Below the rewarded interstitial popup, which uses 30, so that one lies on top if both are
  // open.
  canvas.GetCanvas().sortingOrder = 20;
  auto& popup = object.AddComponent<CollectCoinsLevelWonController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 760.0F});
  Localize(object, "YouWon",
           &ScreenLayout::Label(panel, "Title", "You won", {0.5F, 0.14F}, {820.0F, 120.0F}, 64.0F));
  popup.m_TxtCoins = &Value(panel, "Coins", {0.5F, 0.33F}, 110.0F);
  auto& collect = ScreenLayout::Button(panel, "Collect", "Collect", {0.5F, 0.58F});
  Localize(object, "Collect", ScreenLayout::LabelOf(collect));
  popup.Keep(collect.OnClick().Subscribe([&popup] { popup.btnCollect_Click(); }));
  auto& twice = ScreenLayout::Button(panel, "DoubleCollect", "x2", {0.5F, 0.82F}, {760.0F, 140.0F},
                                     {50, 130, 210, 255});
  Localize(object, "DoubleCoins", ScreenLayout::LabelOf(twice));
  popup.Keep(twice.OnClick().Subscribe([&popup] { popup.btnDoubleCollect_Click(); }));
  // Switched off only after all widgets and subscriptions are in place; the level-won controller
  // asks for it with Show.
  object.SetActive(false);
  return popup;
}

// A message and a countdown without any button. Both texts start empty and are reached through the
// popup's fields.
PopupInterRewardedController& BuildInterRewarded(Scene& scene) {
  auto& object = scene.CreateGameObject("PopupInterRewarded");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("PopupInterRewarded");
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  canvas.GetCanvas().sortingOrder = 30;
  auto& popup = object.AddComponent<PopupInterRewardedController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 560.0F});
  popup.TxtMessage =
      &ScreenLayout::Label(panel, "Message", "", {0.5F, 0.35F}, {820.0F, 200.0F}, 58.0F);
  popup.TxtCountDown =
      &ScreenLayout::Label(panel, "CountDown", "", {0.5F, 0.75F}, {820.0F, 120.0F}, 64.0F);
  object.SetActive(false);
  return popup;
}

}  // namespace

// Puts the whole screen together. The controller must exist before the helpers run, since they
// write into its fields.
void LevelWonScene::Build(Scene& scene, const RatePopupBuilder& ratePopup) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& screen = scene.CreateGameObject("Canvas");
  auto& canvas = screen.AddComponent<ui::CanvasComponent>(kName);
  screen.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& root = canvas.GetCanvas().Root();
  ScreenLayout::Background(root);
  auto& controller = screen.AddComponent<LevelWonUIControllerSQ1>();
  // Empty for now: the controller writes the song's name once it starts.
  controller.songTitle = &ScreenLayout::Title(root, "", 0.06F);
  BuildStars(scene, root, controller);
  BuildCounters(screen, root, controller);
  BuildStats(screen, root, controller);
  BuildButtons(screen, root, controller);
  controller.m_CollectCoinsPopup = &BuildCollectPopup(scene);
  // An empty builder cannot be called. Without one the controller gets no rate popup, and it
  // checks for that before each use.
  if (ratePopup) controller.ratePopupController = &ratePopup(scene);
  controller.m_PopupRewardedInter = &BuildInterRewarded(scene);
}

}  // namespace sqg
