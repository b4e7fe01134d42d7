#pragma once

#include <optional>
#include <string>

namespace sqg {
class GamesServicesManager;
class IBaseObject;
}  // namespace sqg

namespace sqg::Actions::Buttons {

// A testing aid: unlocks the achievement whose identifier field is named
// `_achievementName`. Does nothing outside testing mode.
class UnlockAchievement {
 public:
  UnlockAchievement() = default;
  explicit UnlockAchievement(std::string achievementName)
      : _achievementName(std::move(achievementName)) {}

  void Execute(IBaseObject& context, GamesServicesManager& socialManager);
  // The identifier of the named field of the achievement identifiers; none
  // for a name that is no achievement.
  static std::optional<std::string> LookUpAchievementId(const std::string& fieldName);

 private:
  std::string _achievementName;
};

}  // namespace sqg::Actions::Buttons
