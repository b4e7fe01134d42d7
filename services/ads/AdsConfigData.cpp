/*
 * Turns the ads configuration from JSON into two lists of units and looks units up in them. Load
 * reads the file and hands its text to FromJsonText, and both report problems as a runtime_error
 * with the same opening words. The lookups return the first match or null. Their pointers lead
 * into the lists, so they hold only while this object lives and its lists are unchanged.
 */
#include "services/ads/AdsConfigData.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg {

namespace {
// The match is exact, capitals included. An unknown word is an error and does not fall back to a
// default kind.
AdType ParseType(const std::string& text) {
  if (text == "Banner") return AdType::Banner;
  if (text == "Interstitial") return AdType::Interstitial;
  if (text == "RewardedVideo") return AdType::RewardedVideo;
  if (text == "RewardedInterstitial") return AdType::RewardedInterstitial;
  if (text == "AppOpen") return AdType::AppOpen;
  throw std::runtime_error("Ads configuration not valid: unknown type \"" + text + "\"");
}

AdBannerPosition ParsePosition(const std::string& text) {
  if (text == "Top") return AdBannerPosition::Top;
  if (text == "Bottom") return AdBannerPosition::Bottom;
  throw std::runtime_error("Ads configuration not valid: unknown position \"" + text + "\"");
}
}  // namespace

const AdConfig* AdsConfigData::GetAdWall(const std::string& name) const {
  for (const AdConfig& config : WallPlacements) {
    if (config.Name() == name) return &config;
  }
  return nullptr;
}

const AdConfig* AdsConfigData::GetAdWall(AdsIds::Names name) const {
  return GetAdWall(std::string(AdsIds::ToString(name)));
}

const AdBannerConfig* AdsConfigData::GetAdBanner(const std::string& name) const {
  for (const AdBannerConfig& config : BannerPlacements) {
    if (config.Name() == name) return &config;
  }
  return nullptr;
}

const AdBannerConfig* AdsConfigData::GetAdBanner(AdsIds::Names name) const {
  return GetAdBanner(std::string(AdsIds::ToString(name)));
}

// Collects pointers, not copies. The order matters to GetAdById: if a wall unit and a banner share
// an identifier, the wall unit is found.
std::vector<const IAdConfig*> AdsConfigData::GetAllPlacements() const {
  std::vector<const IAdConfig*> all;
  for (const AdConfig& config : WallPlacements) all.push_back(&config);
  for (const AdBannerConfig& config : BannerPlacements) all.push_back(&config);
  return all;
}

const IAdConfig* AdsConfigData::GetAdById(const std::string& id) const {
  for (const IAdConfig* config : GetAllPlacements()) {
    if (config->Id() == id) return config;
  }
  return nullptr;
}

AdsConfigData AdsConfigData::FromJsonText(const std::string& text) {
  AdsConfigData data;
  try {
    const auto json = nlohmann::json::parse(text);
    // These two fields may be left out. Both placement lists must be present, though they may be
    // empty, because at() throws on a missing key.
    data.ComponentId = json.value("componentId", std::string("Ads"));
    data.Enable = json.value("enable", true);
    for (const auto& entry : json.at("wallPlacements")) {
      data.WallPlacements.emplace_back(ParseType(entry.at("type").get<std::string>()),
                                       entry.at("id").get<std::string>(),
                                       entry.at("name").get<std::string>());
    }
    for (const auto& entry : json.at("bannerPlacements")) {
      // A banner without a position goes to the bottom, but a position that is given must be a
      // known one.
      data.BannerPlacements.emplace_back(
          entry.at("id").get<std::string>(), entry.at("name").get<std::string>(),
          ParsePosition(entry.value("position", std::string("Bottom"))));
    }
  } catch (const nlohmann::json::exception& error) {
    // Rewords only the JSON library's errors. Those thrown by ParseType and ParsePosition are
    // plain runtime_errors and pass by unchanged, so the opening words are not doubled.
    throw std::runtime_error(std::string("Ads configuration not valid: ") + error.what());
  }
  return data;
}

AdsConfigData AdsConfigData::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Ads configuration not valid: cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return FromJsonText(text.str());
}

}  // namespace sqg
