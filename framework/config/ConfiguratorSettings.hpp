#pragma once

#include <vector>

#include "framework/charts/TextRecord.hpp"
#include "framework/config/GameConfigInit.hpp"

namespace sqg {

// What the configurator template holds before the configurator picks its
// product's record: the record list and the configurator's own answers. In
// the configuration file these are the keys m_GameConfigInit,
// m_timesToShowRatePopup, m_infiniteLife, m_difficultiesForClassicSongs,
// m_noteNormal, m_noteLarge, m_noteConnected, m_noteNode and m_noteStar.
struct ConfiguratorSettings {
  std::vector<GameConfigInit> gameConfigInit;
  float timesToShowRatePopup = 0.0f;
  bool infiniteLife = false;
  std::vector<TextRecord> difficultiesForClassicSongs;
  TextRecord noteNormal;
  TextRecord noteLarge;
  TextRecord noteConnected;
  TextRecord noteNode;
  TextRecord noteStar;
};

}  // namespace sqg
