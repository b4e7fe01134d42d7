/*
 * Reads the local network's settings from JSON and picks its starting seed. FromJson begins with
 * the defaults and replaces those whose keys are present, so a partial object is enough. Problems
 * with the values leave it as a runtime_error with one common prefix, whether they come from the
 * JSON library or from the checks here.
 */
#include "services/ads/sdk/HouseAdsSettings.hpp"

#include <chrono>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg::ads {

HouseAdsSettings::Mode HouseAdsSettings::ParseMode(const std::string& text) {
  if (text == "normal") return Mode::Normal;
  if (text == "always") return Mode::AlwaysFill;
  if (text == "never") return Mode::NeverFill;
  if (text == "off") return Mode::Off;
  throw std::runtime_error("House ads settings not valid: unknown mode \"" + text + "\"");
}

std::uint32_t HouseAdsSettings::StartSeed() const {
  if (seed) return *seed;
  std::random_device device;
  const auto clock =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Both halves of the 64-bit clock are folded into the 32-bit seed, so the start time still
  // varies the seed on systems where random_device gives a repeating sequence.
  return device() ^ static_cast<std::uint32_t>(clock) ^ static_cast<std::uint32_t>(clock >> 32);
}

HouseAdsSettings::AutoClose HouseAdsSettings::ParseAutoClose(const std::string& text) {
  if (text == "never") return AutoClose::Never;
  if (text == "headless") return AutoClose::Headless;
  if (text == "always") return AutoClose::Always;
  throw std::runtime_error("House ads settings not valid: unknown autoClose \"" + text + "\"");
}

HouseAdsSettings HouseAdsSettings::FromJson(const nlohmann::json& json) {
  HouseAdsSettings s;
  // Anything but an object, a JSON null included, gives the plain defaults without an error.
  if (!json.is_object()) return s;
  try {
    if (json.contains("mode")) s.mode = ParseMode(json.at("mode").get<std::string>());
    // The current value serves as the fallback, so a missing key changes nothing, while a value of
    // the wrong type throws and is reworded below.
    s.fillRate = json.value("fillRate", s.fillRate);
    s.loadDelaySeconds = json.value("loadDelaySeconds", s.loadDelaySeconds);
    const std::string failure = json.value("failure", std::string("none"));
    if (failure == "load")
      s.failure = Failure::Load;
    else if (failure == "show")
      s.failure = Failure::Show;
    else if (failure != "none")
      throw std::runtime_error("unknown failure \"" + failure + "\"");
    // A null seed means the same as no seed: StartSeed then makes a fresh one.
    if (json.contains("seed") && !json.at("seed").is_null())
      s.seed = json.at("seed").get<std::uint32_t>();
    s.interstitialSeconds = json.value("interstitialSeconds", s.interstitialSeconds);
    s.rewardedSeconds = json.value("rewardedSeconds", s.rewardedSeconds);
    s.bannerRefreshSeconds = json.value("bannerRefreshSeconds", s.bannerRefreshSeconds);
    s.autoClose = ParseAutoClose(json.value("autoClose", std::string("headless")));
    s.currency = json.value("currency", s.currency);
    s.bannerEcpm = json.value("bannerEcpm", s.bannerEcpm);
    s.interstitialEcpm = json.value("interstitialEcpm", s.interstitialEcpm);
    s.rewardedEcpm = json.value("rewardedEcpm", s.rewardedEcpm);
    s.appOpenEcpm = json.value("appOpenEcpm", s.appOpenEcpm);
    s.promotedSongs = json.value("promotedSongs", s.promotedSongs);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(std::string("House ads settings not valid: ") + error.what());
  } catch (const std::runtime_error& error) {
    const std::string what = error.what();
    // Errors from ParseMode and ParseAutoClose already carry the prefix and pass through
    // unchanged; the unknown failure error does not, and gets it on the next line.
    if (what.rfind("House ads settings", 0) == 0) throw;
    throw std::runtime_error("House ads settings not valid: " + what);
  }
  // Both ends are allowed: 0 refuses every request in Normal mode and 1 fills every one, unless a
  // load failure is forced.
  if (s.fillRate < 0.0 || s.fillRate > 1.0)
    throw std::runtime_error("House ads settings not valid: fillRate");
  return s;
}

}  // namespace sqg::ads
