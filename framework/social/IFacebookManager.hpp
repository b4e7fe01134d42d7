#pragma once

#include <string>

namespace sqg {

// Opens the game's social pages.
class IFacebookManager {
 public:
  virtual ~IFacebookManager() = default;
  virtual void OpenPageToLike() = 0;
  // sceneCaller names the screen the player came from, for analytics.
  virtual void FollowInstagram(const std::string& sceneCaller) = 0;
};

}  // namespace sqg
