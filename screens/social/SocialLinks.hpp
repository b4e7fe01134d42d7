#pragma once

#include <filesystem>
#include <string>

namespace sqg {

// The addresses of the game's social pages, kept as settings in
// content/config/social.json so that a deployment changes them without code.
struct SocialLinks {
  static constexpr const char* kFileName = "social.json";

  std::string pageToLikeWebUrl = "https://www.facebook.example/sqguitar";
  // The page in the social network's own application.
  std::string pageToLikeAppUrl = "fb://page/sqguitar";
  std::string socialAppPackage = "com.facebook.katana";
  std::string followWebUrl = "https://www.instagram.example/sqguitar";

  // Missing keys keep the defaults above; an unreadable file throws
  // std::runtime_error with the file name.
  static SocialLinks Load(const std::filesystem::path& file);
};

}  // namespace sqg
