/*
 * Adds a place on the screen to a configured ad unit, for banners.
 */
#pragma once

#include "services/ads/AdConfig.hpp"

namespace sqg {

// The virtual base leaves AdBannerConfig with a single IAdConfig, so the overrides in AdConfig
// serve this interface too.
class IAdBannerConfig : public virtual IAdConfig {
 public:
  virtual AdBannerPosition Position() const = 0;
};

class AdBannerConfig : public AdConfig, public IAdBannerConfig {
 public:
  // Without this the type would stay Interstitial, the default in AdConfig.
  AdBannerConfig() { AdConfig::Type(AdType::Banner); }
  AdBannerConfig(std::string id, std::string name, AdBannerPosition position)
      : AdConfig(AdType::Banner, std::move(id), std::move(name)), m_position(position) {}

  AdBannerPosition Position() const override { return m_position; }
  void Position(AdBannerPosition value) { m_position = value; }

 private:
  AdBannerPosition m_position = AdBannerPosition::Bottom;
};

}  // namespace sqg
