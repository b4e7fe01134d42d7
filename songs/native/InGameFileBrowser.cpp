/*
 * Lets the player walk through folders and choose an MP3 file, with the folder, its entries and
 * the callback as the state and the overlay as a picture of it. Open and each move to another
 * folder go through ShowFolder, which lists the folder and builds a fresh overlay from that list.
 * Clicks on the overlay call the same Press, Up and Cancel that code can call directly. The stored
 * callback doubles as the open flag, so choosing a file or cancelling clears it together with the
 * entries and the overlay.
 */
#include "songs/native/InGameFileBrowser.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"
#include "songs/native/Mp3FolderWalker.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

constexpr int kBrowserSortingOrder = 920;
constexpr float kRowHeight = 130.0f;
// The bar's buttons sit side by side above the bottom banner's strip, the
// list between the header with the folder's name and them.
constexpr float kBarBottom = ScreenLayout::kSafeBottom - 20.0f;
constexpr float kBarHeight = 140.0f;
constexpr float kListTop = 300.0f;
// Ends the list 40 units above the bar: its top of 300 plus this height gives kBarBottom - 180,
// while the bar's buttons start at kBarBottom - 140.
constexpr float kListHeight = kBarBottom - kBarHeight - 40.0f - kListTop;

// A bar button centred at `x` (a fraction of the width), 440 units wide.
ui::Button& BarButton(ui::Widget& parent, const std::string& name, const std::string& label,
                      float x, render::Icon icon) {
  ui::Button& button = ScreenLayout::Button(parent, name, label, {x, 0.0f}, {440.0f, kBarHeight},
                                            Theme::Default().secondary);
  // With the pivot on the lower edge, the button ends at kBarBottom and grows upwards from it.
  button.rect.pivot = {0.5f, 1.0f};
  button.rect.anchoredPosition = {0.0f, kBarBottom};
  ScreenLayout::AddIcon(button, icon);
  if (ui::Text* text = ScreenLayout::LabelOf(button)) text->name = name + "Label";
  return button;
}

// One row of the list: a card with the entry's icon and its name, left aligned.
ui::Button& EntryRow(ui::Widget& parent, const std::string& name, const std::string& label, float y,
                     bool folder) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = ui::RectTransform::At({0.5f, 0.0f}, {960.0f, kRowHeight - 14.0f}, {0.0f, y});
  button.color = folder ? Theme::Default().card : Theme::Default().surface;
  button.cornerRadius = 32.0f;
  auto& icon = button.AddChild<ui::Image>("Icon");
  icon.rect = ui::RectTransform::At({0.0f, 0.5f}, {72.0f, 72.0f}, {30.0f, 0.0f});
  icon.rect.pivot = {0.0f, 0.5f};
  icon.SetIcon(folder ? render::Icon::Folder : render::Icon::Note);
  icon.color = folder ? Theme::Default().accent : Theme::Default().positive;
  // A long name is cut with an ellipsis rather than shrunk out of reading.
  constexpr float kNameWidth = 960.0f - 24.0f - 130.0f;
  // The name is measured against the 960 - 24 - 130 = 806 units that the text box below is given;
  // a change to the box must be made in kNameWidth too.
  const ScreenLayout::Wrapped shown =
      ScreenLayout::Ellipsize(label, kNameWidth, Theme::Type::kCaption, 34.0f);
  auto& text = button.AddChild<ui::Text>(name + "Label");
  text.richText = false;  // file names are shown as they are
  text.wrap = false;
  text.SetText(shown.text);
  text.rect = ui::RectTransform::Stretch(12.0f);
  // Makes room for the icon, which covers 30 to 102 units from the card's left edge.
  text.rect.sizeDelta.x -= 130.0f;
  text.rect.anchoredPosition.x = 55.0f;
  text.align = render::TextRenderer::Align::Left;
  text.fontSize = shown.fontSize;
  return button;
}

// Climbs from a missing folder to the nearest one that exists: with "/music/old/live" gone and
// "/music" present, the answer is "/music". An empty path, or a relative one with no existing
// part, ends at "/".
fs::path ExistingFolder(fs::path folder) {
  std::error_code error;
  while (!folder.empty() && !fs::is_directory(folder, error)) {
    // The root is its own parent, so without this test a root that cannot be examined would loop
    // forever.
    if (folder == folder.parent_path()) return "/";
    folder = folder.parent_path();
  }
  return folder.empty() ? fs::path("/") : folder;
}

}  // namespace

// Without a draw registry no overlay is built, but the folder, the entries and the presses work
// the same.
InGameFileBrowser::InGameFileBrowser(World& world, render::DrawRegistry* drawables,
                                     ui::EventSystem* events)
    : m_world(world), m_drawables(drawables), m_events(events) {
  // The overlay object dies with the world; forget it then.
  m_shutdownToken = world.ShuttingDown().Subscribe([this] { m_overlay = nullptr; });
}

InGameFileBrowser::~InGameFileBrowser() {
  // After a world shutdown m_overlay is already null, so this returns without touching the world.
  DestroyOverlay();
  m_shutdownToken.Reset();
}

// Reads one level only. A folder that cannot be opened gives an empty list rather than an
// exception, and an entry whose kind cannot be read is left out. Links are judged by their target,
// so a linked folder counts as a folder.
std::vector<InGameFileBrowser::Entry> InGameFileBrowser::List(const fs::path& folder) {
  std::vector<Entry> folders;
  std::vector<Entry> files;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return {};
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    const fs::path& path = it->path();
    // The search may match only at position 0, so ".cache" is skipped and "a.b.mp3" stays.
    if (path.filename().string().rfind('.', 0) == 0) continue;
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      folders.push_back({path, true});
    } else if (it->is_regular_file(kindError) && Mp3FolderWalker::HasMp3Extension(path)) {
      files.push_back({path, false});
    }
  }
  // Compares names by character code, so "Zoo" comes before "abba".
  const auto byName = [](const Entry& a, const Entry& b) {
    return a.path.filename() < b.path.filename();
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

// The callback must not be empty, because IsOpen is judged by it. A second Open replaces the
// callback of the first, which then does not run.
void InGameFileBrowser::Open(const fs::path& startFolder, ChosenCallback onChosen) {
  m_onChosen = std::move(onChosen);
  ShowFolder(ExistingFolder(startFolder));
}

void InGameFileBrowser::Press(const Entry& entry) {
  if (!IsOpen()) return;
  if (entry.isFolder) {
    // Passes a copy of the path, since ShowFolder replaces the entries and clears the click
    // handlers, either of which may hold `entry`.
    ShowFolder(fs::path(entry.path));
    return;
  }
  const fs::path file = entry.path;  // `entry` may live in the list that Close empties
  // Close clears m_onChosen, so the callback is taken out first. It runs last, when the browser is
  // already closed, and may therefore call Open again.
  auto chosen = std::move(m_onChosen);
  Close();
  chosen(file);
}

// Does nothing at the root, whose parent is itself, or for a relative path of one part, which has
// no parent.
void InGameFileBrowser::Up() {
  if (IsOpen() && m_folder.has_parent_path() && m_folder != m_folder.parent_path()) {
    ShowFolder(m_folder.parent_path());
  }
}

void InGameFileBrowser::Cancel() {
  Close();
}

// The folder and its entries must be set before the overlay is built, because BuildOverlay draws
// from both.
void InGameFileBrowser::ShowFolder(const fs::path& folder) {
  m_folder = folder;
  m_entries = List(folder);
  BuildOverlay();
}

void InGameFileBrowser::Close() {
  m_onChosen = nullptr;
  m_entries.clear();
  DestroyOverlay();
}

// Replaces the whole overlay instead of updating it, so rows, click handlers and scroll content
// match m_entries each time. If it returns early, m_overlay stays null and the browser remains
// open without a picture.
void InGameFileBrowser::BuildOverlay() {
  DestroyOverlay();
  if (m_drawables == nullptr) return;
  // Woken once built, so that the canvas registers with its draw registry.
  World::ConstructionScope scope(m_world);
  GameObject* object = nullptr;
  try {
    object = &m_world.CreateGameObject("FileBrowser");
  } catch (const std::logic_error&) {
    return;
  }
  m_world.DontDestroyOnLoad(*object);
  ui::Canvas& canvas = ui::CanvasComponent::AddOverlay(*object, "FileBrowserCanvas", m_drawables,
                                                       m_events, kBrowserSortingOrder)
                           .GetCanvas();

  // A screen of its own over the song list: the menus' backdrop, a header
  // with the folder being looked at, the list, and the bar.
  ScreenLayout::Background(canvas.Root());
  auto& shade = canvas.Root().AddChild<ui::Image>("FileBrowserShade");
  shade.rect = ui::RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = render::Color{0, 0, 0, 90};
  shade.raycastTarget = true;  // the screen below is not touched while browsing

  auto& header = shade.AddChild<ui::Image>("FileBrowserHeader");
  header.rect = ui::RectTransform::At({0.5f, 0.0f}, {1000.0f, 220.0f}, {0.0f, 50.0f});
  header.color = Theme::Default().surface;
  header.raised = true;
  header.cornerRadius = 48.0f;
  auto& folderIcon = header.AddChild<ui::Image>("Icon");
  folderIcon.rect = ui::RectTransform::At({0.0f, 0.5f}, {110.0f, 110.0f}, {40.0f, 0.0f});
  folderIcon.rect.pivot = {0.0f, 0.5f};
  folderIcon.SetIcon(render::Icon::Folder);
  folderIcon.color = Theme::Default().accent;
  auto& title = header.AddChild<ui::Text>("FileBrowserFolder", m_folder.string());
  title.rect = ui::RectTransform::Stretch(20.0f);
  // Narrowing by 170 and shifting by half of that, 85, moves only the left edge, clear of the
  // folder icon that ends at 150 units.
  title.rect.sizeDelta.x -= 170.0f;
  title.rect.anchoredPosition.x = 85.0f;
  title.align = render::TextRenderer::Align::Left;
  title.fontSize = Theme::Type::kCaption;
  title.richText = false;

  auto& list = shade.AddChild<ui::ScrollView>("FileBrowserList");
  list.rect = ui::RectTransform::At({0.5f, 0.0f}, {1000.0f, kListHeight}, {0.0f, kListTop});
  list.color = render::Color{0, 0, 0, 70};
  list.cornerRadius = 40.0f;
  // The content is as tall as its rows plus 10 units above and below: three entries give 3 * 130 +
  // 20 = 410, with rows starting at 10, 140 and 270.
  list.Content().rect = ui::RectTransform::At(
      {0.5f, 0.0f}, {1000.0f, kRowHeight * static_cast<float>(m_entries.size()) + 20.0f});
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    // Each handler captures its own copy of the entry, because m_entries is replaced when another
    // folder is shown.
    m_clicks.push_back(EntryRow(list.Content(), "Entry" + std::to_string(i),
                                entry.path.filename().string(),
                                10.0f + kRowHeight * static_cast<float>(i), entry.isFolder)
                           .OnClick()
                           .Subscribe([this, entry] { Press(entry); }));
  }
  // Shown only when there are no sub-folders either, as those count as entries.
  if (m_entries.empty()) {
    auto& none =
        list.AddChild<ui::Text>("FileBrowserEmpty", Text("NoSongsHere", "No songs in this folder"));
    none.rect = ui::RectTransform::Stretch(40.0f);
    none.fontSize = Theme::Type::kBody;
    none.color = Theme::Default().muted;
  }
  m_clicks.push_back(BarButton(shade, "BtnUp", Text("Up", "Up"), 0.27f, render::Icon::Up)
                         .OnClick()
                         .Subscribe([this] { Up(); }));
  m_clicks.push_back(
      BarButton(shade, "BtnCancel", Text("Cancel", "Cancel"), 0.73f, render::Icon::Close)
          .OnClick()
          .Subscribe([this] { Cancel(); }));
  canvas.Layout();
  m_overlay = object;
}

void InGameFileBrowser::DestroyOverlay() {
  // Handlers go first, even without an overlay: the old buttons last until the end of the frame
  // and must not act on a list that has been replaced.
  m_clicks.clear();
  if (m_overlay == nullptr) return;
  // At the end of the frame: the pressed button belongs to the overlay.
  m_world.Destroy(*m_overlay);
  m_overlay = nullptr;
}

}  // namespace sqg
