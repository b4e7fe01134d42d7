#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/config/Configurator.hpp"
#include "framework/config/ConfiguratorSettings.hpp"

namespace sqg {

// Reads and writes the configuration file: a JSON object with the keys of
// ConfiguratorSettings, whose m_GameConfigInit entries carry a gameName and a
// gameConfig record keyed by the GameConfig field names. Keys a file leaves
// out keep the record's initial values; an unknown key, a value of the wrong
// type, or a missing entry for the product is an error that names the file
// and the key (std::runtime_error).
class ConfigLoader {
 public:
  // content/config/game_config.json in the source tree.
  static std::filesystem::path ShippedConfigPath();

  static ConfiguratorSettings LoadFile(
      const std::filesystem::path& file,
      std::string_view productPrefix = Configurator::kProductPrefix);

  // `sourceName` names the text in error messages.
  static ConfiguratorSettings Parse(std::string_view text, const std::string& sourceName,
                                    std::string_view productPrefix = Configurator::kProductPrefix);

  // Overrides the settings with the keys present in `overrideFile`, a file of
  // the same schema. Records are merged key by key; m_GameConfigInit entries
  // are matched by gameName (an unmatched one is added); other arrays are
  // replaced whole.
  static void ApplyOverrideFile(ConfiguratorSettings& settings,
                                const std::filesystem::path& overrideFile,
                                std::string_view productPrefix = Configurator::kProductPrefix);
  static void ApplyOverride(ConfiguratorSettings& settings, std::string_view overrideText,
                            const std::string& sourceName,
                            std::string_view productPrefix = Configurator::kProductPrefix);

  // The shipped configuration, with `overrideFile` applied when not empty.
  static ConfiguratorSettings LoadShipped(const std::filesystem::path& overrideFile = {});

  static std::string Write(const ConfiguratorSettings& settings);
};

}  // namespace sqg
