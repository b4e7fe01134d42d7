/*
 * Unlocks one achievement, chosen by the name of its identifier field. The name is looked up in a
 * fixed table and the identifier found there goes to the games services manager; an unknown name
 * is ignored.
 */
#include "screens/social/UnlockAchievement.hpp"

#include <array>
#include <utility>

#include "framework/wiring/IBaseObject.hpp"
#include "framework/wiring/TestingController.hpp"
#include "services/games_services/GamesServicesIds.hpp"
#include "services/games_services/GamesServicesManager.hpp"

namespace sqg::Actions::Buttons {

std::optional<std::string> UnlockAchievement::LookUpAchievementId(const std::string& fieldName) {
  using Ids = GamesServicesIds;
  // C++ cannot look a field up by its name at run time, so the table spells out each pair. An
  // achievement without a row here cannot be unlocked by this action, and the count has to grow
  // with a new row.
  static constexpr std::array<std::pair<const char*, const char*>, 7> kFields{{
      {"achievement_rookie", Ids::achievement_rookie},
      {"achievement_street_musician", Ids::achievement_street_musician},
      {"achievement_rock_star", Ids::achievement_rock_star},
      {"achievement_human_metronome", Ids::achievement_human_metronome},
      {"achievement_star_player", Ids::achievement_star_player},
      {"achievement_download_a_song", Ids::achievement_download_a_song},
      {"achievement_download_3_songs", Ids::achievement_download_3_songs},
  }};
  for (const auto& [name, id] : kFields) {
    if (fieldName == name) return std::string(id);
  }
  return std::nullopt;
}

void UnlockAchievement::Execute(IBaseObject& context, GamesServicesManager& socialManager) {
  if (!context.TestingController().IsTestingMode()) return;
  if (auto id = LookUpAchievementId(_achievementName)) socialManager.UnlockAchievement(*id);
}

}  // namespace sqg::Actions::Buttons
