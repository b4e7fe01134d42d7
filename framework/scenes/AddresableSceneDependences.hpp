#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sqg {

// Per scene: the content it needs loaded first and whether the "Loading"
// scene is shown while it loads.
class AddresableSceneDependences {
 public:
  struct Entry {
    std::string m_scene;
    bool m_showLoading = false;
    std::vector<std::string> m_paths;
  };

  AddresableSceneDependences() = default;
  explicit AddresableSceneDependences(std::vector<Entry> scenes) : m_scenes(std::move(scenes)) {}

  // The game's own configuration: every scene of the game, the loading scene
  // shown before the play scene and the song list.
  static AddresableSceneDependences Default();
  // {"m_scenes": [{"m_scene": "GameScene", "m_showLoading": true, "m_paths": []}]};
  // throws std::runtime_error on bad JSON.
  static AddresableSceneDependences Parse(std::string_view json);

  // Case-insensitive; throws std::runtime_error("Scene not found in config: " + name).
  const Entry& GetSceneConfig(const std::string& sceneName) const;
  const std::vector<Entry>& Scenes() const { return m_scenes; }

  std::vector<Entry> m_scenes;
};

}  // namespace sqg
