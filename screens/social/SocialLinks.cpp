/*
 * Reads the social links from a JSON file over the built-in defaults, reporting failures as
 * std::runtime_error.
 */
#include "screens/social/SocialLinks.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sqg {

SocialLinks SocialLinks::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Social links not readable: " + file.string());
  SocialLinks links;
  try {
    const nlohmann::json json = nlohmann::json::parse(in);
    // A missing key yields the default passed as fallback, while a value of the wrong type throws.
    links.pageToLikeWebUrl = json.value("pageToLikeWebUrl", links.pageToLikeWebUrl);
    links.pageToLikeAppUrl = json.value("pageToLikeAppUrl", links.pageToLikeAppUrl);
    links.socialAppPackage = json.value("socialAppPackage", links.socialAppPackage);
    links.followWebUrl = json.value("followWebUrl", links.followWebUrl);
  } catch (const nlohmann::json::exception& e) {
    // Rethrown as a standard exception that names the file, so callers need not know the JSON
    // library.
    throw std::runtime_error("Social links not readable: " + file.string() + ": " + e.what());
  }
  return links;
}

}  // namespace sqg
