#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/ads/AdBannerConfig.hpp"
#include "services/ads/AdConfig.hpp"
#include "services/ads/AdsIds.hpp"
#include "services/ads/ComponentConfigData.hpp"

namespace sqg {

// The configured ad units: full-screen units ("wall" placements) and
// banners, each found by its unit name.
struct AdsConfigData : ComponentConfigData {
  std::vector<AdConfig> WallPlacements;
  std::vector<AdBannerConfig> BannerPlacements;

  const AdConfig* GetAdWall(const std::string& name) const;
  const AdConfig* GetAdWall(AdsIds::Names name) const;
  const AdBannerConfig* GetAdBanner(const std::string& name) const;
  const AdBannerConfig* GetAdBanner(AdsIds::Names name) const;
  // Wall placements followed by banner placements.
  std::vector<const IAdConfig*> GetAllPlacements() const;
  const IAdConfig* GetAdById(const std::string& id) const;

  // Reads {"wallPlacements": [{"type", "id", "name"}...], "bannerPlacements":
  // [{"id", "name", "position": "Top"|"Bottom"}...]}. Throws
  // std::runtime_error "Ads configuration not valid: " + reason.
  static AdsConfigData FromJsonText(const std::string& text);
  static AdsConfigData Load(const std::filesystem::path& file);
};

}  // namespace sqg
