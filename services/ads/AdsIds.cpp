/*
 * Converts ad unit names between enumeration and configuration text through one table indexed by
 * the enumeration's values.
 */
#include "services/ads/AdsIds.hpp"

#include <array>

namespace sqg {

namespace {
// Entry i must be the text of the member with value i, so a new member goes in the same place in
// both lists, and kCount grows with them.
constexpr std::array<std::string_view, AdsIds::kCount> kNames = {
    "Interstitial_FirstLoading_Aug2020",
    "Rewarded_Mediation_Aug2020",
    "Interstitial_Mediation_Aug2020",
    "InterstitialRewarded",
    "rewarded_inter_mar_2022_capped",
    "Interstitial_NoVideo",
    "AppOpenAd",
    "Banner_Top",
    "Banner_Mediation_Aug2020_Bottom",
};
}  // namespace

// The index is not checked, so the name must be a declared member.
std::string_view AdsIds::ToString(Names name) {
  return kNames[static_cast<std::size_t>(name)];
}

// Compares exactly, capitals included, and returns nothing for an unknown name.
std::optional<AdsIds::Names> AdsIds::FromString(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == text) return static_cast<Names>(i);
  }
  return std::nullopt;
}

}  // namespace sqg
