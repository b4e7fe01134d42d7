#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {

class GameObject;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// The file chooser drawn by the game itself, for desktops without one of
// their own: a full-screen card listing the folders and MP3 files of one
// folder, with "Up" and "Cancel". Pressing a folder opens it, pressing a file
// chooses it. Hidden entries (names starting with ".") are not listed.
// Without a screen the same operations drive it (tests, headless runs).
class InGameFileBrowser {
 public:
  struct Entry {
    std::filesystem::path path;
    bool isFolder = false;
  };
  using ChosenCallback = std::function<void(const std::filesystem::path& file)>;

  InGameFileBrowser(World& world, render::DrawRegistry* drawables, ui::EventSystem* events);
  // The player's words for the browser's buttons (a key and its English).
  using Localize = std::function<std::string(const std::string& key, const std::string& fallback)>;
  void SetLocalize(Localize localize) { m_localize = std::move(localize); }
  ~InGameFileBrowser();
  InGameFileBrowser(const InGameFileBrowser&) = delete;
  InGameFileBrowser& operator=(const InGameFileBrowser&) = delete;

  // Shows `startFolder` (its nearest existing parent when it is gone).
  // `onChosen` runs once, when a file is chosen; a cancel ends without it.
  void Open(const std::filesystem::path& startFolder, ChosenCallback onChosen);
  bool IsOpen() const { return static_cast<bool>(m_onChosen); }

  const std::filesystem::path& Folder() const { return m_folder; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Opens a folder entry or chooses a file entry.
  void Press(const Entry& entry);
  void Up();
  void Cancel();

  // Sub-folders first, then MP3 files, each sorted by name.
  static std::vector<Entry> List(const std::filesystem::path& folder);

 private:
  Localize m_localize;
  std::string Text(const std::string& key, const std::string& english) const {
    return m_localize ? m_localize(key, english) : english;
  }
  void ShowFolder(const std::filesystem::path& folder);
  void Close();
  void BuildOverlay();
  void DestroyOverlay();

  World& m_world;
  render::DrawRegistry* m_drawables;
  ui::EventSystem* m_events;
  ChosenCallback m_onChosen;
  std::filesystem::path m_folder;
  std::vector<Entry> m_entries;
  GameObject* m_overlay = nullptr;
  std::vector<Subscription> m_clicks;  // on the overlay's buttons
  Subscription m_shutdownToken;
};

}  // namespace sqg
