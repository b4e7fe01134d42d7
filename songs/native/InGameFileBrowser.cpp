#include "songs/native/InGameFileBrowser.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "songs/native/Mp3FolderWalker.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

constexpr int kBrowserSortingOrder = 920;
constexpr float kRowHeight = 110.0f;
const render::Color kFolderColor{60, 70, 100, 255};
const render::Color kFileColor{46, 120, 80, 255};
const render::Color kBarColor{90, 94, 110, 255};
// The bar's buttons sit side by side above the bottom banner's strip (170
// units of the 1920-unit canvas), the list between the folder name and them.
constexpr float kBarBottom = 1920.0f - 170.0f - 20.0f;
constexpr float kBarHeight = 130.0f;
constexpr float kListHeight = kBarBottom - kBarHeight - 30.0f - 200.0f;

// A bar button centred at `x` (a fraction of the width), 420 units wide.
ui::RectTransform BarButton(float x) {
  ui::RectTransform rect = ui::RectTransform::At({x, 0.0f}, {420.0f, kBarHeight}, {0.0f, kBarBottom});
  rect.pivot = {0.5f, 1.0f};
  return rect;
}

ui::Button& AddButton(ui::Widget& parent, const std::string& name, const std::string& label,
                      ui::RectTransform rect, render::Color color) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = rect;
  button.color = color;
  auto& text = button.AddChild<ui::Text>(name + "Label", label);
  text.rect = ui::RectTransform::Stretch(12.0f);
  text.fontSize = 40.0f;
  text.richText = false;  // file names are shown as they are
  return button;
}

fs::path ExistingFolder(fs::path folder) {
  std::error_code error;
  while (!folder.empty() && !fs::is_directory(folder, error)) {
    if (folder == folder.parent_path()) return "/";
    folder = folder.parent_path();
  }
  return folder.empty() ? fs::path("/") : folder;
}

}  // namespace

InGameFileBrowser::InGameFileBrowser(World& world, render::DrawRegistry* drawables, ui::EventSystem* events)
    : m_world(world), m_drawables(drawables), m_events(events) {
  // The overlay object dies with the world; forget it then.
  m_shutdownToken = world.ShuttingDown().Subscribe([this] { m_overlay = nullptr; });
}

InGameFileBrowser::~InGameFileBrowser() {
  DestroyOverlay();
  m_world.ShuttingDown().Unsubscribe(m_shutdownToken);
}

std::vector<InGameFileBrowser::Entry> InGameFileBrowser::List(const fs::path& folder) {
  std::vector<Entry> folders;
  std::vector<Entry> files;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return {};
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    const fs::path& path = it->path();
    if (path.filename().string().rfind('.', 0) == 0) continue;
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      folders.push_back({path, true});
    } else if (it->is_regular_file(kindError) && Mp3FolderWalker::HasMp3Extension(path)) {
      files.push_back({path, false});
    }
  }
  const auto byName = [](const Entry& a, const Entry& b) { return a.path.filename() < b.path.filename(); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

void InGameFileBrowser::Open(const fs::path& startFolder, ChosenCallback onChosen) {
  m_onChosen = std::move(onChosen);
  ShowFolder(ExistingFolder(startFolder));
}

void InGameFileBrowser::Press(const Entry& entry) {
  if (!IsOpen()) return;
  if (entry.isFolder) {
    ShowFolder(fs::path(entry.path));
    return;
  }
  const fs::path file = entry.path;  // `entry` may live in the list that Close empties
  auto chosen = std::move(m_onChosen);
  Close();
  chosen(file);
}

void InGameFileBrowser::Up() {
  if (IsOpen() && m_folder.has_parent_path() && m_folder != m_folder.parent_path()) {
    ShowFolder(m_folder.parent_path());
  }
}

void InGameFileBrowser::Cancel() { Close(); }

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
  ui::Canvas& canvas =
      ui::CanvasComponent::AddOverlay(*object, "FileBrowserCanvas", m_drawables, m_events, kBrowserSortingOrder)
          .GetCanvas();

  auto& shade = canvas.Root().AddChild<ui::Image>("FileBrowserShade");
  shade.rect = ui::RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = render::Color{0, 0, 0, 210};
  shade.raycastTarget = true;  // the screen below is not touched while browsing

  auto& title = shade.AddChild<ui::Text>("FileBrowserFolder", m_folder.string());
  title.rect = ui::RectTransform::At({0.5f, 0.0f}, {1000.0f, 140.0f}, {0.0f, 40.0f});
  title.fontSize = 40.0f;
  title.richText = false;

  auto& list = shade.AddChild<ui::ScrollView>("FileBrowserList");
  list.rect = ui::RectTransform::At({0.5f, 0.0f}, {1000.0f, kListHeight}, {0.0f, 200.0f});
  list.color = render::Color{30, 32, 44, 255};
  list.Content().rect = ui::RectTransform::At({0.5f, 0.0f}, {1000.0f, kRowHeight * static_cast<float>(m_entries.size())});
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    const std::string label = (entry.isFolder ? "[" + entry.path.filename().string() + "]" : entry.path.filename().string());
    AddButton(list.Content(), "Entry" + std::to_string(i), label,
              ui::RectTransform::At({0.5f, 0.0f}, {980.0f, kRowHeight - 10.0f}, {0.0f, kRowHeight * static_cast<float>(i)}),
              entry.isFolder ? kFolderColor : kFileColor)
        .OnClick()
        .Subscribe([this, entry] { Press(entry); });
  }
  AddButton(shade, "BtnUp", Text("Up", "Up"), BarButton(0.27f), kBarColor)
      .OnClick()
      .Subscribe([this] { Up(); });
  AddButton(shade, "BtnCancel", Text("Cancel", "Cancel"), BarButton(0.73f),
            kBarColor)
      .OnClick()
      .Subscribe([this] { Cancel(); });
  canvas.Layout();
  m_overlay = object;
}

void InGameFileBrowser::DestroyOverlay() {
  if (m_overlay == nullptr) return;
  // At the end of the frame: the pressed button belongs to the overlay.
  m_world.Destroy(*m_overlay);
  m_overlay = nullptr;
}

}  // namespace sqg
