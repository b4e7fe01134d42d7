/*
 * Returns the player's record, or one shared blank record without save data; that one is static so
 * the returned reference stays valid.
 */
#include "services/ads/AdsContext.hpp"

#include "framework/save/ISaveData.hpp"

namespace sqg {

const PlayerValues& AdsContext::Player() const {
  static const PlayerValues kBlank;
  return saveData != nullptr ? saveData->PlayerValues() : kBlank;
}

}  // namespace sqg
