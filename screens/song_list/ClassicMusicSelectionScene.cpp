/*
 * Builds the whole song list screen in code: the title row, the difficulty and speed options, the
 * coin and score row, the scrolling list, Play, a blocking layer with a loading card, and two
 * popups on canvases of their own. Build creates the widgets and stores pointers to them in the
 * controllers' public fields, which the controllers read later. The installer comes last because
 * it takes the finished list view and unlock popup. Helpers in the unnamed namespace build the
 * larger pieces.
 */
#include "screens/song_list/ClassicMusicSelectionScene.hpp"

#include "engine/core/Scene.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "screens/rewards/CoinsPanelController.hpp"
#include "screens/rewards/ScorePanelControllerRichText.hpp"
#include "screens/song_list/ClassicMusicSelectionInstaller.hpp"
#include "screens/song_list/PanelDifficultySelectionController.hpp"
#include "screens/song_list/SliderSpeedController.hpp"
#include "screens/song_list/SongListControllerSQ1.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScriptSQ1.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "songs/local/MP3FileHandlerComponent.hpp"
#include "songs/local/MP3FilePicker.hpp"
#include "songs/local/MP3FileSearch.hpp"

namespace sqg {

namespace {

using ui::RectTransform;

// The template from which the installer's factory makes list entries: a fresh object gets one
// SongTrackScriptSQ1.
const Prefab kTrackEntry{"Track",
                         [](GameObject& root) { root.AddComponent<SongTrackScriptSQ1>(); }};

// The component sits on owner, not on the text's own widget, so one object carries many of them,
// one for each text.
void Localize(GameObject& owner, const char* key, ui::Text* text) {
  owner.AddComponent<LocalizedText>(key, text);
}

ui::Button& SmallButton(ui::Widget& root, const char* name, render::Icon icon,
                        render::Vec2 anchor) {
  return ScreenLayout::IconButton(root, name, icon, anchor, {140.0F, 130.0F});
}

void BuildDifficultyPanel(GameObject& owner, ui::Widget& options,
                          PanelDifficultySelectionController& panel) {
  // Keys and English labels alike.
  static constexpr const char* kKeys[3] = {"Easy", "Medium", "Hard"};
  for (int i = 0; i < 3; ++i) {
    auto& toggle = options.AddChild<ui::Toggle>(std::string("Difficulty") + kKeys[i]);
    toggle.rect = RectTransform::At({0.2F + 0.3F * static_cast<float>(i), 0.0F}, {300.0F, 130.0F},
                                    {0.0F, 20.0F});
    // With the pivot at y = 0 the offset of 20 is the tab's near edge, so the tab covers 20 to 150
    // of the panel. The speed labels start at 210 and the slider at 310, clear of it.
    toggle.rect.pivot = {0.5F, 0.0F};
    toggle.color = Theme::Default().card;
    toggle.onColor = Theme::Default().primary;
    toggle.style = ui::Toggle::Style::Tab;
    auto& label =
        ScreenLayout::Label(toggle, "Label", kKeys[i], {0.5F, 0.5F}, {270.0F, 110.0F}, 50.0F);
    Localize(owner, kKeys[i], &label);
    // The index is the saved difficulty: PanelDifficultySelectionController::Awake turns on the
    // tab whose index equals the stored number, so Easy is 0, Medium 1 and Hard 2. Reordering
    // kKeys would change the meaning of saved values.
    panel.Difficulties[static_cast<std::size_t>(i)] = &toggle;
  }
}

// The name label covers -450 to 150 around the panel's middle and the value label 170 to 430, so
// the value's right edge lines up with that of the 860-wide slider.
void BuildSpeedSlider(GameObject& owner, ui::Widget& options, SliderSpeedController& speed) {
  auto& label =
      ScreenLayout::Label(options, "SpeedLabel", "Speed", {0.5F, 0.0F}, {600.0F, 80.0F}, 50.0F);
  label.rect.anchoredPosition = {-150.0F, 210.0F};
  label.rect.pivot = {0.5F, 0.0F};
  label.align = render::TextRenderer::Align::Left;
  Localize(owner, "Speed", &label);
  auto& value =
      ScreenLayout::Label(options, "SpeedValue", "1.0x", {0.5F, 0.0F}, {260.0F, 80.0F}, 54.0F);
  value.rect.anchoredPosition = {300.0F, 210.0F};
  value.rect.pivot = {0.5F, 0.0F};
  value.align = render::TextRenderer::Align::Right;
  value.color = Theme::Default().accent;
  value.richText = false;
  value.bold = true;
  // SliderSpeedController::ShowValue writes into this label, replacing the initial 1.0x as soon as
  // Awake has read the saved speed.
  speed.m_valueLabel = &value;
  auto& slider = options.AddChild<ui::Slider>("SpeedSlider");
  slider.rect = RectTransform::At({0.5F, 0.0F}, {860.0F, 90.0F}, {0.0F, 310.0F});
  slider.rect.pivot = {0.5F, 0.0F};
  speed.m_slider = &slider;
}

UnlockSongPopupController& BuildUnlockPopup(Scene& scene) {
  auto& object = scene.CreateGameObject("UnlockSongPopup");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("UnlockSongPopup");
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  // The rewarded popup's canvas uses 30, so it lies over this one if both are up.
  canvas.GetCanvas().sortingOrder = 20;
  auto& popup = object.AddComponent<UnlockSongPopupController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 760.0F});
  ScreenLayout::PopupBadge(panel, render::Icon::Lock, ThemeRole::Accent);
  auto& title = ScreenLayout::Label(panel, "Message", "Unlock this song", {0.5F, 0.2F},
                                    {820.0F, 130.0F}, Theme::Type::kHeading);
  title.bold = true;
  Localize(object, "UnlockSong", &title);
  auto& buy = ScreenLayout::Button(panel, "Unlock", "Buy", {0.5F, 0.44F});
  // The buy label gets no LocalizedText, unlike the title and the video button, because the popup
  // holds it as its price text and a translation would write over the amount.
  popup.txtSongPrice = ScreenLayout::LabelOf(buy);
  popup.Keep(buy.OnClick().Subscribe([&popup] { popup.btnUnlock_click(); }));
  auto& free = ScreenLayout::Button(panel, "TryFree", "Watch a video", {0.5F, 0.64F},
                                    {760.0F, 140.0F}, {50, 130, 210, 255});
  Localize(object, "WatchVideo", ScreenLayout::LabelOf(free));
  popup.Keep(free.OnClick().Subscribe([&popup] { popup.btnTryFree_click(); }));
  ScreenLayout::AddIcon(buy, render::Icon::Coin);
  ScreenLayout::AddIcon(free, render::Icon::Play);
  auto& close = ScreenLayout::IconButton(panel, "Close", render::Icon::Close, {0.5F, 0.86F},
                                         {200.0F, 120.0F});
  popup.Keep(close.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    popup.Hide();
  }));
  // Switched off only after everything is in place, so the popup is in the scene but unseen until
  // it is shown.
  object.SetActive(false);
  return popup;
}

PopupInterRewardedController& BuildInterRewardedPopup(Scene& scene) {
  auto& object = scene.CreateGameObject("PopupInterRewarded");
  auto& canvas = object.AddComponent<ui::CanvasComponent>("PopupInterRewarded");
  object.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  canvas.GetCanvas().sortingOrder = 30;
  auto& popup = object.AddComponent<PopupInterRewardedController>();
  ui::Widget& panel = ScreenLayout::PopupPanel(canvas.GetCanvas().Root(), {900.0F, 620.0F});
  ScreenLayout::PopupBadge(panel, render::Icon::Coin, ThemeRole::Accent);
  popup.TxtMessage =
      &ScreenLayout::Label(panel, "Message", "", {0.5F, 0.32F}, {820.0F, 200.0F}, 58.0F);
  popup.TxtCountDown =
      &ScreenLayout::Label(panel, "CountDown", "", {0.5F, 0.62F}, {820.0F, 120.0F}, 64.0F);
  auto& skip =
      ScreenLayout::IconButton(panel, "Skip", render::Icon::Close, {0.5F, 0.86F}, {200.0F, 120.0F});
  // Skipping only hides the popup. SongListController listens for the hide and then chooses
  // between showing the ad and going straight to the game.
  popup.Keep(skip.OnClick().Subscribe([&popup] {
    popup.playSoundClick();
    popup.Hide();
  }));
  object.SetActive(false);
  return popup;
}

}  // namespace

void ClassicMusicSelectionScene::Build(Scene& scene) {
  auto& context = scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  auto& screen = scene.CreateGameObject("Canvas");
  auto& canvas = screen.AddComponent<ui::CanvasComponent>(kName);
  screen.AddComponent<ThemeApplier>(&canvas.GetCanvas().Root());
  ui::Widget& root = canvas.GetCanvas().Root();
  ScreenLayout::Background(root);

  auto& controller = screen.AddComponent<SongListControllerSQ1>();
  // The title keeps clear of the back button on its left and of the
  // refresh and add buttons on its right.
  controller.lblTitle = &ScreenLayout::Title(root, "Classic", 0.05F);
  controller.lblTitle->rect.sizeDelta.x = SongListControllerSQ1::kTitleWidth;
  controller.btnBack = &ScreenLayout::BackButton(root, {0.09F, 0.05F});
  controller.btnRefresh = &SmallButton(root, "Refresh", render::Icon::Refresh, {0.79F, 0.05F});
  controller.btnAdd = &SmallButton(root, "Add", render::Icon::Plus, {0.925F, 0.05F});
  // The same two widgets go into a second pair of fields: SongListController takes presses through
  // the first pair and shows or hides the buttons through this one.
  controller.m_RefreshButton = controller.btnRefresh;
  controller.m_AddButton = controller.btnAdd;
  controller.m_refreshAction = &screen.AddComponent<MP3FileHandlerComponent>(
      std::make_unique<MP3FileSearch>(), controller.btnRefresh);
  controller.m_addAction = &screen.AddComponent<MP3FileHandlerComponent>(
      std::make_unique<MP3FilePicker>(), controller.btnAdd);

  auto& options = root.AddChild<ui::Widget>("Options");
  options.rect = RectTransform::At({0.5F, 0.1F}, {1080.0F, 420.0F});
  options.rect.pivot = {0.5F, 0.0F};
  controller.optionsLayoutElement = &options;
  BuildDifficultyPanel(screen, options, screen.AddComponent<PanelDifficultySelectionController>());
  BuildSpeedSlider(screen, options, screen.AddComponent<SliderSpeedController>());

  // The player's coins (songs are unlocked with them) and total score, in
  // the row between the options and the list.
  const auto balance = [&](const char* name, const char* key, float x) {
    auto& caption = ScreenLayout::Label(root, std::string(name) + "Caption", key, {x, 0.338F},
                                        {200.0F, 70.0F}, 44.0F);
    caption.align = render::TextRenderer::Align::Right;
    Localize(screen, key, &caption);
    // At a width of 1080 the step of 0.2 is 216, so the two 200-wide labels stand 16 apart. The
    // caption is aligned right and the value left, which makes them read as one phrase.
    auto& value = ScreenLayout::Label(root, name, "", {x + 0.2F, 0.338F}, {200.0F, 70.0F}, 44.0F);
    value.align = render::TextRenderer::Align::Left;
    return &value;
  };
  screen.AddComponent<CoinsPanelController>().txtCoins = balance("CoinsBalance", "Coins", 0.12F);
  screen.AddComponent<ScorePanelControllerRichText>().txtScore =
      balance("TotalScore", "Score", 0.56F);

  auto& scroll = root.AddChild<ui::ScrollView>("ScrollTracks");
  // The list fills the middle; Play sits above the bottom banner's strip.
  scroll.rect = RectTransform::At({0.5F, 0.0F}, {1080.0F, 840.0F}, {0.0F, 690.0F});
  // With the pivot on its upper edge the list runs from 690 to 1530 on the canvas.
  scroll.rect.pivot = {0.5F, 0.0F};

  auto& play = ScreenLayout::Button(root, "Play", "Play", {0.5F, 0.85F}, {700.0F, 150.0F});
  ScreenLayout::AddIcon(play, render::Icon::Play);
  Localize(screen, "Play", ScreenLayout::LabelOf(play));
  controller.btnPlay = &play;

  // Added after the other children of root so that it lies over them, and as a raycast target it
  // takes their presses. It is active from the start; SongListController hides it once the list is
  // loaded.
  auto& block = root.AddChild<ui::Image>("BlockUI");
  block.rect = RectTransform::Stretch();
  block.look = ui::Image::Look::Plain;
  block.color = {0, 0, 0, 120};
  block.raycastTarget = true;
  controller.pnlBlockUI = &block;
  // The card is a child of the block layer, so it shows only while both are active.
  auto& loading = block.AddChild<ui::Image>("LoadingSongs");
  loading.rect = RectTransform::At({0.5F, 0.5F}, {800.0F, 300.0F});
  loading.color = Theme::Default().surface;
  loading.raised = true;
  auto& loadingLabel =
      ScreenLayout::Label(loading, "Label", "Loading songs", {0.5F, 0.5F}, {760.0F, 200.0F});
  Localize(screen, "LoadingSongs", &loadingLabel);
  controller.pnlLoadingSongs = &loading;
  controller.txtLoadingSongs = &loadingLabel;

  auto& listObject = scene.CreateGameObject("SongList");
  auto& list = listObject.AddComponent<SongListControllerTemp>();
  list.SongListTracksParent = &scroll.Content();
  list.scrollTracks = &scroll;

  controller.unlockSongPopup = &BuildUnlockPopup(scene);
  controller.popupInterRewarded = &BuildInterRewardedPopup(scene);
  // The installer keeps references to the list and the unlock popup, so both have to exist by now.
  // New entries get the SongList object's transform as their parent.
  context.AddInstaller<ClassicMusicSelectionInstaller>(kTrackEntry, &listObject.GetTransform(),
                                                       list, *controller.unlockSongPopup);
}

}  // namespace sqg
