/*
 * Picks the running product's record out of the settings at construction and keeps the component's
 * object alive across scene loads.
 */
#include "framework/config/Configurator.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"

namespace sqg {

Configurator::Configurator(ConfiguratorSettings settings, std::string_view productPrefix)
    : m_settings(std::move(settings)) {
  const std::string product = ProductName(productPrefix);
  auto entry =
      std::find_if(m_settings.gameConfigInit.begin(), m_settings.gameConfigInit.end(),
                   [&product](const GameConfigInit& init) { return init.gameName == product; });
  // An empty list ends here as well.
  if (entry == m_settings.gameConfigInit.end()) {
    throw std::runtime_error("No game configuration for product " + product +
                             " in m_GameConfigInit");
  }
  // A copy, so a later SetGameConfig leaves the entry in m_settings as it was.
  m_gameConfig = entry->gameConfig;
}

void Configurator::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

std::string Configurator::ProductName(std::string_view productPrefix) {
  std::string name(productPrefix);
  // Removes every slash, not just a trailing one: "a/b/" becomes "ab".
  std::erase(name, '/');
  return name;
}

std::string Configurator::GetDifficultyName(int index) {
  switch (index) {
    case 0:
      return "EasyDifficulty";
    case 1:
      return "MediumDifficulty";
    case 2:
      return "HardDifficulty";
    default:
      throw std::out_of_range("Index not valid");
  }
}

}  // namespace sqg
