/*
 * Lays out rows as cards in a scrolling list on a panel, and ties that panel's game object to the
 * life of the screen. The helpers wrap, measure and draw one row; RowHeight and AddRow wrap the
 * texts in the same way, so the heights Build adds up match the cards it draws. Build runs from
 * the constructor, and only when there is both a world and a draw registry. Afterwards the object
 * goes either through Close or by the engine's hand, and in both cases m_object is cleared so that
 * it is not destroyed twice.
 */
#include "services/games_services/sdk/GamesServicesScreen.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"

namespace sqg {

namespace {
constexpr int kSortingOrder = 750;
constexpr float kPanelWidth = 960.0f;
constexpr float kListTop = 240.0f;  // below the medallion and the title
constexpr float kMaxListHeight = 1090.0f;
constexpr float kFooter = 230.0f;  // the close button and the room round it
constexpr float kPadding = 26.0f;
constexpr float kMedallion = 108.0f;
// One padding before the disc and one after it: 52 + 108 = 160.
constexpr float kTextLeft = kPadding * 2.0f + kMedallion;
constexpr float kValueWidth = 220.0f;
// The disc with padding above and below, 108 + 52 = 160, so a card with short texts still has room
// for it.
constexpr float kMinRowHeight = kMedallion + 2.0f * kPadding;
constexpr int kTitleLines = 2;
constexpr int kDetailLines = 3;
// A line's height for the font size (the font's line skip, with room).
constexpr float kLineSkip = 1.25f;

using Row = GamesServicesScreen::Row;

// Decides both whether a disc is drawn and where the texts start, so the two cannot disagree.
bool HasMedallion(const Row& row) {
  return row.mark != Row::Mark::None || row.rank > 0;
}

float TextLeft(const Row& row) {
  return HasMedallion(row) ? kTextLeft : kPadding * 2.0f;
}

// What the disc, the paddings and the value leave of the card's 860. An achievement gets 860 - 160
// - 52 = 648, a ranked score 648 - 220 = 428, and a plain note 860 - 52 - 52 = 756.
float TextWidth(const Row& row) {
  return GamesServicesScreen::kRowWidth - TextLeft(row) - kPadding * 2.0f -
         (row.value.empty() ? 0.0f : kValueWidth);
}

// A text already broken into lines, with the font size and total height that go with it. Measuring
// and drawing both rely on these.
struct Block {
  std::string text;
  float fontSize = 0.0f;
  float height = 0.0f;
};

// `text` broken at spaces to fit `width` in at most `maxLines` lines. Bold
// glyphs are wider than the estimate's average, hence the narrower measure.
Block Wrap(const std::string& text, float width, float fontSize, int maxLines, bool bold) {
  // Without this an empty text would count as one line; its zero height is what makes AddRow leave
  // the detail out.
  if (text.empty()) return {};
  const auto wrapped =
      ScreenLayout::WrapToFit(text, bold ? width * 0.9f : width, fontSize, maxLines);
  // Lines are one more than the breaks. Two breaks at font size 40 give 3 * 40 * 1.25 = 150.
  const auto lines = 1 + std::count(wrapped.text.begin(), wrapped.text.end(), '\n');
  return {wrapped.text, wrapped.fontSize, static_cast<float>(lines) * wrapped.fontSize * kLineSkip};
}

Block TitleOf(const Row& row) {
  return Wrap(row.title, TextWidth(row), Theme::Type::kBody, kTitleLines, true);
}
Block DetailOf(const Row& row) {
  return Wrap(row.detail, TextWidth(row), Theme::Type::kCaption, kDetailLines, false);
}

// The disc at a row's left end: a tick or a lock for an achievement, the
// place for a score.
void AddMedallion(ui::Widget& card, const Row& row, float height) {
  if (!HasMedallion(row)) return;
  const Theme& theme = Theme::Default();
  auto& disc = card.AddChild<ui::Image>("Medallion");
  // Centres the disc vertically: on a card 200 tall it starts at (200 - 108) * 0.5 = 46.
  disc.rect = ui::RectTransform::At({0.0f, 0.0f}, {kMedallion, kMedallion},
                                    {kPadding, (height - kMedallion) * 0.5f});
  disc.cornerRadius = kMedallion * 0.5f;
  // A rank wins over a mark when a row has both, because this branch returns before the icon is
  // added.
  if (row.rank > 0) {
    disc.color = row.rank == 1 ? theme.accent : theme.secondary;
    auto& number = disc.AddChild<ui::Text>("Rank");
    number.rect = ui::RectTransform::Stretch(8.0f);
    number.fontSize = Theme::Type::kBody;
    number.bold = true;
    // Dark on the gold disc, which white barely shows on.
    if (row.rank == 1) number.color = render::Color{40, 28, 8, 255};
    number.SetText(std::to_string(row.rank));
    return;
  }
  const bool unlocked = row.mark == Row::Mark::Unlocked;
  disc.color = unlocked ? theme.positive : theme.shade;
  auto& icon = disc.AddChild<ui::Image>("Icon");
  icon.rect = ui::RectTransform::Stretch(kMedallion * 0.22f);
  icon.SetIcon(unlocked ? render::Icon::Check : render::Icon::Lock);
  icon.color = unlocked ? render::Color::White() : theme.muted;
}

// Uses the font size and height found by Wrap, not the theme's size, so the text is drawn as it
// was measured.
ui::Text& AddText(ui::Widget& card, const std::string& name, const Block& block, float left,
                  float top, float width, bool bold) {
  auto& text = card.AddChild<ui::Text>(name);
  text.rect = ui::RectTransform::At({0.0f, 0.0f}, {width, block.height}, {left, top});
  text.align = render::TextRenderer::Align::Left;
  text.fontSize = block.fontSize;
  text.bold = bold;
  text.SetText(block.text);
  return text;
}

void AddRow(ui::Widget& list, const Row& row, std::size_t index, float top) {
  const Theme& theme = Theme::Default();
  const float height = GamesServicesScreen::RowHeight(row);
  auto& card = list.AddChild<ui::Image>("GsRow" + std::to_string(index));
  card.rect =
      ui::RectTransform::At({0.5f, 0.0f}, {GamesServicesScreen::kRowWidth, height}, {0.0f, top});
  card.color = theme.card;
  card.cornerRadius = 32.0f;
  AddMedallion(card, row, height);

  // Wrapped again with the same inputs as in RowHeight, so these blocks fit the height worked out
  // above.
  const Block title = TitleOf(row);
  const Block detail = DetailOf(row);
  const float left = TextLeft(row);
  const float width = TextWidth(row);
  // Centres title and detail as one group. On a card sized by its texts this comes to kPadding,
  // 26; on one held at the minimum of 160 with 100 of text it is 30.
  float y = (height - title.height - detail.height) * 0.5f;
  auto& name = AddText(card, "Title", title, left, y, width, true);
  if (!HasMedallion(row) && row.value.empty()) {
    // A note in place of entries (no scores yet).
    name.align = render::TextRenderer::Align::Center;
    name.color = theme.muted;
  }
  if (row.mark == Row::Mark::Locked) name.color = theme.muted;
  if (detail.height > 0.0f) {
    auto& line = AddText(card, "Detail", detail, left, y + title.height, width, false);
    line.color = theme.muted;
  }
  if (!row.value.empty()) {
    auto& value = card.AddChild<ui::Text>("Value");
    // As wide as the strip TextWidth holds back for rows with a value, which keeps the title out
    // of it.
    value.rect = ui::RectTransform::At({1.0f, 0.5f}, {kValueWidth, height - 2.0f * kPadding},
                                       {-kPadding, 0.0f});
    value.align = render::TextRenderer::Align::Right;
    // Sized from the number itself, so that a long score is fitted to the strip's 220.
    value.fontSize = ScreenLayout::FitFontSize(row.value, kValueWidth, Theme::Type::kBody);
    value.color = theme.accent;
    value.bold = true;
    value.SetText(row.value);
  }
}

// Tells the screen when the engine destroyed its object (a scene change or
// the end of the run), so that it never touches it afterwards.
class ScreenAnchor : public Component {
 public:
  explicit ScreenAnchor(std::function<void()> onDestroyed)
      : m_onDestroyed(std::move(onDestroyed)) {}

 protected:
  void OnDestroy() override {
    if (m_onDestroyed) m_onDestroyed();
  }

 private:
  std::function<void()> m_onDestroyed;
};
}  // namespace

// A title of 100 and a detail of 60 give 100 + 60 + 52 = 212; a lone title of 50 gives 102 and is
// raised to 160.
float GamesServicesScreen::RowHeight(const Row& row) {
  const float detail = DetailOf(row).height;
  return std::max(kMinRowHeight, TitleOf(row).height + detail + 2.0f * kPadding);
}

GamesServicesScreen::GamesServicesScreen(World* world, render::DrawRegistry* drawables,
                                         ui::EventSystem* events, Kind kind, std::string title,
                                         std::vector<Row> rows, std::string closeLabel)
    : m_world(world),
      m_title(std::move(title)),
      m_rows(std::move(rows)),
      m_closeLabel(std::move(closeLabel)) {
  // When nothing is built the rows and title can still be read, and IsOpen() stays true until
  // Close().
  if (world != nullptr && drawables != nullptr) Build(*world, drawables, events, kind);
}

void GamesServicesScreen::Build(World& world, render::DrawRegistry* drawables,
                                ui::EventSystem* events, Kind kind) {
  GameObject& object = world.CreateGameObject("GamesServicesScreen");
  world.DontDestroyOnLoad(object);
  object.AddComponent<ScreenAnchor>([this] {
    // Makes a later Close, including the one from the destructor, find no object to destroy.
    m_object = nullptr;
    m_open = false;
  });
  ui::Canvas& canvas = ui::CanvasComponent::AddOverlay(object, "GamesServicesCanvas", drawables,
                                                       events, kSortingOrder)
                           .GetCanvas();
  float contentHeight = 0.0f;
  // Each row brings a gap and the one after the last is taken off again: three rows of 160 need 3
  // * 184 - 24 = 528. For an empty list the max below turns -24 into 0.
  for (const Row& row : m_rows) contentHeight += RowHeight(row) + kRowGap;
  contentHeight = std::max(0.0f, contentHeight - kRowGap);
  // The panel shrinks round a short list; a long one scrolls.
  const float listHeight = std::min(kMaxListHeight, contentHeight);
  // With those three rows it is 240 + 528 + 230 = 998; the cap on the list keeps it at 1560 or
  // less.
  const float panelHeight = kListTop + listHeight + kFooter;

  const Theme& theme = Theme::Default();
  ui::Image& panel = ScreenLayout::PopupPanel(canvas.Root(), {kPanelWidth, panelHeight});
  const bool achievements = kind == Kind::Achievements;
  ScreenLayout::PopupBadge(panel, achievements ? render::Icon::Star : render::Icon::Trophy,
                           achievements ? ThemeRole::Positive : ThemeRole::Accent);
  auto& heading = ScreenLayout::Label(panel, "GsTitle", m_title, {0.5f, 0.0f}, {820.0f, 110.0f},
                                      Theme::Type::kHeading);
  heading.rect.anchoredPosition.y = 165.0f;
  heading.bold = true;
  heading.SetText(m_title);

  auto& scroll = panel.AddChild<ui::ScrollView>("GsList");
  scroll.rect =
      ui::RectTransform::At({0.5f, 0.0f}, {kRowWidth + 20.0f, listHeight}, {0.0f, kListTop});
  ui::Widget& content = scroll.Content();
  float top = 0.0f;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // Steps by the same height and gap as the sum above. Rows of 160 start at 0, 184 and 368, and
    // the last ends at 528, the content height.
    AddRow(content, m_rows[i], i, top);
    top += RowHeight(m_rows[i]) + kRowGap;
  }
  // The full height, not the capped one, so that rows beyond the visible part can be scrolled to.
  content.rect.sizeDelta = {kRowWidth, contentHeight};

  // The vertical anchor is a fraction of the panel, so half the footer has to be divided by the
  // panel's height: 1 - 115 / 998 is about 0.885.
  auto& close = ScreenLayout::Button(panel, "GsClose", m_closeLabel,
                                     {0.5f, 1.0f - (kFooter * 0.5f) / panelHeight},
                                     {560.0f, 140.0f}, theme.secondary);
  ScreenLayout::AddIcon(close, render::Icon::Close);
  // Held in a member because the handler captures this, so the subscription belongs to the screen
  // it calls.
  m_subscriptions.push_back(close.OnClick().Subscribe([this] { Close(); }));
  canvas.Layout();
  m_object = &object;
}

GamesServicesScreen::~GamesServicesScreen() {
  Close();
}

// Can be called repeatedly. The pointer is cleared before Destroy, so a call arriving during the
// destruction finds nothing to do. Title and rows remain readable afterwards.
void GamesServicesScreen::Close() {
  m_open = false;
  GameObject* object = m_object;
  m_object = nullptr;
  if (object != nullptr && m_world != nullptr) m_world->Destroy(*object);
}

}  // namespace sqg
