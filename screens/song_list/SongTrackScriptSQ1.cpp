#include "screens/song_list/SongTrackScriptSQ1.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "screens/common/ScreenLayout.hpp"
#include "screens/song_list/StarTrackBar.hpp"

namespace sqg {

namespace {

using render::TextRenderer;

ui::Text& AddLabel(ui::Widget& parent, const char* name, render::Vec2 anchor, render::Vec2 size, render::Vec2 offset,
                   float fontSize, TextRenderer::Align align, render::Color color = render::Color::White()) {
  auto& text = parent.AddChild<ui::Text>(name);
  text.rect = ui::RectTransform::At(anchor, size, offset);
  text.fontSize = fontSize;
  text.align = align;
  text.color = color;
  text.richText = false;
  return text;
}

ui::Button& AddButton(ui::Widget& parent, const char* name, const std::string& label, render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = ui::RectTransform::At({1.0F, 0.5F}, {250.0F, 110.0F}, {-30.0F, 0.0F});
  button.rect.pivot = {1.0F, 0.5F};
  button.color = color;
  // Long translations shrink to fit; the download label is rewritten with the progress.
  AddLabel(button, "Label", {0.5F, 0.5F}, {240.0F, 100.0F}, {}, ScreenLayout::FitFontSize(label, 230.0F, 44.0F),
           TextRenderer::Align::Center)
      .SetText(label);
  return button;
}

}  // namespace

void SongTrackScriptSQ1::Write(ui::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->SetText(text);
}

ui::Widget& SongTrackScriptSQ1::BuildWidgets(ui::Widget& parent) {
  auto& toggle = parent.AddChild<ui::Toggle>("Track");
  toggle.rect = ui::RectTransform::At({0.5F, 0.0F}, {kWidth, kHeight}, {});
  toggle.rect.pivot = {0.5F, 0.0F};
  toggle.color = render::Color{40, 44, 70, 235};
  toggle.onColor = render::Color{70, 90, 160, 255};
  m_root = &toggle;
  m_Toggle = &toggle;

  m_TxtSongName = &AddLabel(toggle, "SongName", {0.0F, 0.0F}, {560.0F, 70.0F}, {30.0F, 20.0F}, 52.0F,
                            TextRenderer::Align::Left);
  m_TxtSongName->rect.pivot = {0.0F, 0.0F};
  m_SongGenre = &AddLabel(toggle, "Genre", {0.0F, 0.0F}, {420.0F, 50.0F}, {30.0F, 95.0F}, 36.0F,
                          TextRenderer::Align::Left, render::Color{180, 190, 220, 255});
  m_SongGenre->rect.pivot = {0.0F, 0.0F};
  m_SongDuration = &AddLabel(toggle, "Duration", {0.0F, 0.0F}, {160.0F, 50.0F}, {450.0F, 95.0F}, 36.0F,
                             TextRenderer::Align::Left, render::Color{180, 190, 220, 255});
  m_SongDuration->rect.pivot = {0.0F, 0.0F};
  m_SongScore = &AddLabel(toggle, "Score", {0.0F, 1.0F}, {300.0F, 50.0F}, {260.0F, -20.0F}, 38.0F,
                          TextRenderer::Align::Left, render::Color{255, 220, 120, 255});
  m_SongScore->rect.pivot = {0.0F, 1.0F};

  auto& stars = GetGameObject().AddComponent<StarTrackBar>();
  for (int i = 0; i < 3; ++i) {
    auto& star = toggle.AddChild<ui::Image>(fmt::format("Star{}", i));
    star.rect = ui::RectTransform::At({0.0F, 1.0F}, {56.0F, 56.0F}, {30.0F + 70.0F * static_cast<float>(i), -18.0F});
    star.rect.pivot = {0.0F, 1.0F};
    star.color = render::Color{255, 205, 60, 255};
    stars.starFg.push_back(&star);
  }
  trackStarsBar = &stars;

  auto& locked = toggle.AddChild<ui::Widget>("Locked");
  locked.rect = ui::RectTransform::Stretch();
  m_txtPrice = &AddLabel(locked, "Price", {1.0F, 0.5F}, {150.0F, 60.0F}, {-290.0F, 0.0F}, 44.0F,
                         TextRenderer::Align::Right, render::Color{255, 220, 120, 255});
  m_txtPrice->rect.pivot = {1.0F, 0.5F};
  m_btnUnlock = &AddButton(locked, "Unlock", Localized("Unlock"), render::Color{200, 120, 40, 255});
  m_GoLocked = &locked;

  auto& unlocked = toggle.AddChild<ui::Widget>("Unlocked");
  unlocked.rect = ui::RectTransform::Stretch();
  auto& ready = unlocked.AddChild<ui::Image>("Ready");
  ready.rect = ui::RectTransform::At({1.0F, 0.5F}, {90.0F, 90.0F}, {-40.0F, 0.0F});
  ready.rect.pivot = {1.0F, 0.5F};
  ready.color = render::Color{90, 200, 120, 255};
  m_GoUnlocked = &unlocked;

  auto& download = toggle.AddChild<ui::Widget>("Download");
  download.rect = ui::RectTransform::Stretch();
  m_btnDownload = &AddButton(download, "DownloadButton", "", render::Color{50, 130, 210, 255});
  m_txtDownload = dynamic_cast<ui::Text*>(m_btnDownload->Find("Label"));
  if (m_txtDownload != nullptr) {
    const std::string label = Localized("Download");
    m_txtDownload->fontSize = ScreenLayout::FitFontSize(label, 230.0F, 44.0F);
    m_txtDownload->SetText(label);
  }
  m_GoDownload = &download;

  ConnectWidgets();
  return toggle;
}

}  // namespace sqg
