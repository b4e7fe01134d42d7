/*
 * Builds one card of the song list in code and fills in its texts. BuildWidgets makes the toggle
 * that is the card, hangs the cover, labels, stars and three decoration layers on it, and stores
 * pointers to the parts that the setters and the base class use later. Offsets run right and down
 * from the anchor, so parts held to the right or bottom edge have negative ones. The setters skip
 * a part whose pointer is still null, so calling them before BuildWidgets changes nothing.
 */
#include "screens/song_list/SongTrackScriptSQ1.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "screens/song_list/StarTrackBar.hpp"

namespace sqg {

namespace {

using render::TextRenderer;

// Leaves the pivot as RectTransform::At sets it. Callers that hang a label from an edge or a
// corner set the pivot themselves afterwards.
ui::Text& AddLabel(ui::Widget& parent, const char* name, render::Vec2 anchor, render::Vec2 size,
                   render::Vec2 offset, float fontSize, TextRenderer::Align align,
                   render::Color color = render::Color::White()) {
  auto& text = parent.AddChild<ui::Text>(name);
  text.rect = ui::RectTransform::At(anchor, size, offset);
  text.fontSize = fontSize;
  text.align = align;
  text.color = color;
  // Titles are shown as typed: characters that look like markup are not interpreted.
  text.richText = false;
  return text;
}

// Puts the button in the bottom right corner of its parent, 30 units from the right and 24 from
// the bottom. Unlock and download buttons share this place because they sit on different layers.
// The label child must stay named "Label", since BuildWidgets looks it up by that name.
ui::Button& AddButton(ui::Widget& parent, const char* name, const std::string& label,
                      render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = ui::RectTransform::At({1.0F, 1.0F}, {250.0F, 100.0F}, {-30.0F, -24.0F});
  button.rect.pivot = {1.0F, 1.0F};
  button.cornerRadius = 32.0F;
  button.color = color;
  // Long translations shrink to fit; the download label is rewritten with the progress.
  AddLabel(button, "Label", {0.5F, 0.5F}, {240.0F, 100.0F}, {},
           ScreenLayout::FitFontSize(label, 230.0F, 44.0F), TextRenderer::Align::Center)
      .SetText(label);
  return button;
}

}  // namespace

void SongTrackScriptSQ1::Write(ui::Text* widget, const std::string& text) {
  if (widget != nullptr) widget->SetText(text);
}

void SongTrackScriptSQ1::SetSongName(const std::string& text) {
  if (m_TxtSongName == nullptr) return;
  // A long title shrinks a little, then is cut with an ellipsis: it never
  // leaves its card.
  const auto fitted =
      ScreenLayout::Ellipsize(text, kNameWidth, kNameFontSize, kNameFontSize * 0.8F);
  // The size is written together with the text, so a short title set after a long one does not
  // keep the reduced size.
  m_TxtSongName->fontSize = fitted.fontSize;
  m_TxtSongName->SetText(fitted.text);
  // The colour comes from the full title, not the shortened one, so it does not change with the
  // card's width or font.
  if (m_cover != nullptr) m_cover->color = CoverColor(text);
}

// The text column starts at 24 + 180 + 24 = 228. With a genre the duration stands at 228 + 270 =
// 498, without one at 228. Both cases are written, so an entry given another song moves the
// duration back.
void SongTrackScriptSQ1::SetGenre(const std::string& text) {
  Write(m_SongGenre, text);
  // Without a genre (most of the player's own songs) the length takes its place rather than
  // floating in the middle of the card.
  if (m_SongDuration != nullptr)
    m_SongDuration->rect.anchoredPosition.x = text.empty() ? kTextLeft : kTextLeft + 270.0F;
}

// An FNV-1a hash of the name's bytes picks one of eight hues. The same name gives the same colour
// on each run, while different names may share one.
render::Color SongTrackScriptSQ1::CoverColor(const std::string& name) {
  // A hue of its own per song, from its name, kept bright enough for the note on it.
  std::uint32_t hash = 2166136261U;
  // The cast keeps bytes above 127 positive. With a signed char they would be sign-extended, and
  // non-ASCII titles would get other colours on other platforms. The multiplication wraps at 32
  // bits, which is defined for unsigned numbers.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  static constexpr render::Color kHues[8] = {
      {214, 76, 76, 255},  {222, 140, 50, 255}, {200, 180, 50, 255}, {70, 170, 90, 255},
      {50, 160, 170, 255}, {60, 120, 210, 255}, {130, 90, 210, 255}, {200, 80, 160, 255}};
  // The divisor must match the table's size. An empty name skips the loop and gives 2166136261 % 8
  // = 5, the sixth hue.
  return kHues[hash % 8];
}

ui::Widget& SongTrackScriptSQ1::BuildWidgets(ui::Widget& parent) {
  auto& toggle = parent.AddChild<ui::Toggle>("Track");
  toggle.rect = ui::RectTransform::At({0.5F, 0.0F}, {kWidth, kHeight}, {});
  toggle.rect.pivot = {0.5F, 0.0F};
  toggle.color = Theme::Default().card;
  toggle.onColor = render::Color{70, 90, 160, 255};
  toggle.style = ui::Toggle::Style::Tab;
  // The same toggle serves as the entry's root, returned by Root(), and as the base class's
  // selection toggle.
  m_root = &toggle;
  m_Toggle = &toggle;

  // The cover tile: the song's colour with a note on it.
  auto& cover = toggle.AddChild<ui::Image>("Cover");
  cover.rect = ui::RectTransform::At({0.0F, 0.5F}, {kCoverSize, kCoverSize}, {24.0F, 0.0F});
  cover.rect.pivot = {0.0F, 0.5F};
  cover.cornerRadius = 28.0F;
  cover.raised = true;
  auto& note = cover.AddChild<ui::Image>("Note");
  note.rect = ui::RectTransform::Stretch(42.0F);
  note.SetIcon(render::Icon::Note);
  note.color = {255, 255, 255, 220};
  m_cover = &cover;

  constexpr float left = kTextLeft;
  // The name spans 228 to 228 + 564 = 792, exactly where the price label begins: 1000 - 88 - 120 =
  // 792. Changing the price's width or offset means changing kRightColumn too.
  m_TxtSongName = &AddLabel(toggle, "SongName", {0.0F, 0.0F}, {kNameWidth, 70.0F}, {left, 18.0F},
                            kNameFontSize, TextRenderer::Align::Left);
  m_TxtSongName->rect.pivot = {0.0F, 0.0F};
  m_TxtSongName->wrap = false;
  m_SongGenre = &AddLabel(toggle, "Genre", {0.0F, 0.0F}, {260.0F, 50.0F}, {left, 92.0F}, 36.0F,
                          TextRenderer::Align::Left, Theme::Default().muted);
  m_SongGenre->rect.pivot = {0.0F, 0.0F};
  m_SongGenre->wrap = false;
  // Placed as if there were a genre, 10 units after the genre's 260-wide box. SetGenre moves it
  // when the genre is empty.
  m_SongDuration =
      &AddLabel(toggle, "Duration", {0.0F, 0.0F}, {130.0F, 50.0F}, {left + 270.0F, 92.0F}, 36.0F,
                TextRenderer::Align::Left, Theme::Default().muted);
  m_SongDuration->rect.pivot = {0.0F, 0.0F};
  m_SongScore = &AddLabel(toggle, "Score", {0.0F, 1.0F}, {220.0F, 50.0F}, {left + 200.0F, -22.0F},
                          38.0F, TextRenderer::Align::Left, Theme::Default().accent);
  m_SongScore->rect.pivot = {0.0F, 1.0F};

  // The stars won at the chosen difficulty, over three empty slots.
  auto& stars = GetGameObject().AddComponent<StarTrackBar>();
  // Each slot and its star share one rectangle, at x = 228, 288 and 348. The last one ends at 402,
  // before the score at 428.
  for (int i = 0; i < 3; ++i) {
    const render::Vec2 at{left + 60.0F * static_cast<float>(i), -20.0F};
    auto& slot = toggle.AddChild<ui::Image>(fmt::format("StarSlot{}", i));
    slot.rect = ui::RectTransform::At({0.0F, 1.0F}, {54.0F, 54.0F}, at);
    slot.rect.pivot = {0.0F, 1.0F};
    slot.SetIcon(render::Icon::Star);
    slot.color = {255, 255, 255, 45};
    auto& star = toggle.AddChild<ui::Image>(fmt::format("Star{}", i));
    star.rect = slot.rect;
    star.SetIcon(render::Icon::Star);
    star.color = Theme::Default().accent;
    // Filled from left to right, because SetStars shows the first entries of this list.
    stars.starFg.push_back(&star);
  }
  trackStarsBar = &stars;

  // Each look has its own layer stretched over the whole card, so it can be shown or hidden as
  // one, and its children are placed from the card's edges.
  auto& locked = toggle.AddChild<ui::Widget>("Locked");
  locked.rect = ui::RectTransform::Stretch();
  // A locked song's cover is dimmed under a lock.
  auto& veil = locked.AddChild<ui::Image>("Veil");
  // Same rectangle as the cover. The veil belongs to the locked layer and not to the cover, so the
  // two must be moved and resized together.
  veil.rect = ui::RectTransform::At({0.0F, 0.5F}, {kCoverSize, kCoverSize}, {24.0F, 0.0F});
  veil.rect.pivot = {0.0F, 0.5F};
  veil.cornerRadius = 28.0F;
  veil.color = {0, 0, 0, 140};
  auto& lock = veil.AddChild<ui::Image>("Lock");
  lock.rect = ui::RectTransform::Stretch(50.0F);
  lock.SetIcon(render::Icon::Lock);
  lock.color = {255, 255, 255, 240};
  auto& coin = locked.AddChild<ui::Image>("PriceCoin");
  // The coin covers 920 to 970. The price's right edge is at 912, which leaves the gap of 8
  // counted in kRightColumn.
  coin.rect = ui::RectTransform::At({1.0F, 0.0F}, {50.0F, 50.0F}, {-30.0F, 26.0F});
  coin.rect.pivot = {1.0F, 0.0F};
  coin.SetIcon(render::Icon::Coin);
  m_txtPrice = &AddLabel(locked, "Price", {1.0F, 0.0F}, {120.0F, 56.0F}, {-88.0F, 22.0F}, 44.0F,
                         TextRenderer::Align::Right, Theme::Default().accent);
  m_txtPrice->rect.pivot = {1.0F, 0.0F};
  m_btnUnlock = &AddButton(locked, "Unlock", Localized("Unlock"), render::Color{200, 120, 40, 255});
  m_GoLocked = &locked;

  auto& unlocked = toggle.AddChild<ui::Widget>("Unlocked");
  unlocked.rect = ui::RectTransform::Stretch();
  auto& ready = unlocked.AddChild<ui::Image>("Ready");
  ready.rect = ui::RectTransform::At({1.0F, 0.5F}, {110.0F, 110.0F}, {-40.0F, 0.0F});
  ready.rect.pivot = {1.0F, 0.5F};
  ready.look = ui::Image::Look::Panel;
  // Half of the 110-unit side, which turns the panel into a disc.
  ready.cornerRadius = 55.0F;
  ready.color = Theme::Default().positive;
  auto& play = ready.AddChild<ui::Image>("PlayIcon");
  play.rect = ui::RectTransform::Stretch(30.0F);
  // Nudged to the right of the disc's centre, as a play triangle centred by its box looks too far
  // left.
  play.rect.anchoredPosition.x = 4.0F;
  play.SetIcon(render::Icon::Play);
  m_GoUnlocked = &unlocked;

  auto& download = toggle.AddChild<ui::Widget>("Download");
  download.rect = ui::RectTransform::Stretch();
  // The label starts empty because AddButton returns only the button. Its text and size are set
  // below, once the label has been found.
  m_btnDownload = &AddButton(download, "DownloadButton", "", Theme::Default().info);
  auto& bar = m_btnDownload->AddChild<ui::Image>("Progress");
  bar.rect = ui::RectTransform::At({0.5F, 1.0F}, {200.0F, 10.0F}, {0.0F, -10.0F});
  bar.rect.pivot = {0.5F, 1.0F};
  bar.look = ui::Image::Look::Plain;
  bar.color = {255, 255, 255, 200};
  bar.fillAmount = 0.0F;
  m_downloadBar = &bar;
  // The cast gives null if "Label" is not a text, and the label is then left empty.
  m_txtDownload = dynamic_cast<ui::Text*>(m_btnDownload->Find("Label"));
  if (m_txtDownload != nullptr) {
    const std::string label = Localized("Download");
    m_txtDownload->fontSize = ScreenLayout::FitFontSize(label, 230.0F, 44.0F);
    m_txtDownload->SetText(label);
  }
  m_GoDownload = &download;

  // Comes last, as it connects the toggle and the buttons stored above.
  ConnectWidgets();
  return toggle;
}

}  // namespace sqg
