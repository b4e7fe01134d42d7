/*
 * Holds the table that tells, for each scene name, whether a loading scene is shown and which
 * content paths it needs. The table is either built in or parsed from JSON, and lookups then scan
 * it in order. Parsing builds a complete list before making the object, so a bad entry yields an
 * exception and no partial table.
 */
#include "framework/scenes/AddresableSceneDependences.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/wiring/Consts.hpp"

namespace sqg {

namespace {
std::string Lower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

AddresableSceneDependences AddresableSceneDependences::Default() {
  // The play scene and the song list are the heavy ones: they get the
  // loading scene in between. No screen needs content loaded before it.
  return AddresableSceneDependences({
      {Consts::Scenes::SplashInner, false, {}},
      {Consts::Scenes::FrameworkScene, false, {}},
      {Consts::Scenes::LoadingFirstTime, false, {}},
      {Consts::Scenes::Loading, false, {}},
      {Consts::Scenes::MainMenu, false, {}},
      {Consts::Scenes::Settings, false, {}},
      {Consts::Scenes::ModeSelection, false, {}},
      {Consts::Scenes::ClassicMusicSelection, true, {}},
      {Consts::Scenes::GameScene, true, {}},
      {Consts::Scenes::GameOver, false, {}},
      {Consts::Scenes::LevelWon, false, {}},
      {Consts::Scenes::Store, false, {}},
      {Consts::Scenes::SocialPopup, false, {}},
      {Consts::Scenes::GlobalScoresPopup, false, {}},
      {Consts::Scenes::LoadingITT, false, {}},
  });
}

AddresableSceneDependences AddresableSceneDependences::Parse(std::string_view json) {
  try {
    const auto root = nlohmann::json::parse(json);
    std::vector<Entry> entries;
    for (const auto& item : root.at("m_scenes")) {
      Entry entry;
      entry.m_scene = item.at("m_scene").get<std::string>();
      // An absent flag means false, but one of the wrong type throws and ends up in the handler
      // below.
      entry.m_showLoading = item.value("m_showLoading", false);
      // Absent and null paths both leave the list empty. The contains test must come first, since
      // a const JSON object may not be indexed with a missing key.
      if (item.contains("m_paths") && !item["m_paths"].is_null()) {
        entry.m_paths = item["m_paths"].get<std::vector<std::string>>();
      }
      entries.push_back(std::move(entry));
    }
    return AddresableSceneDependences(std::move(entries));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("Bad scene configuration: ") + e.what());
  }
}

const AddresableSceneDependences::Entry& AddresableSceneDependences::GetSceneConfig(
    const std::string& sceneName) const {
  const std::string wanted = Lower(sceneName);
  for (const Entry& entry : m_scenes) {
    // The first match wins when names differ only in case. The returned reference points into
    // m_scenes and is valid only while that vector is unchanged.
    if (Lower(entry.m_scene) == wanted) return entry;
  }
  throw std::runtime_error("Scene not found in config: " + sceneName);
}

}  // namespace sqg
