/*
 * Builds the map of in-app defaults as text; the two banner settings have no entry, their defaults
 * being constants of their own.
 */
#include "services/remote_config/RemoteValues.hpp"

namespace sqg {

std::map<std::string, std::string> RemoteValues::GetDefaultDictionary() {
  return {
      {check_virelle, "sq1_local_value"},
      {daily_notification, "false"},
      {rewarded_inter_hidded_on_first_run, "false"},
      {hide_interfirstloading_on_first_run, "false"},
      {no_video_ads_before_x_songs, "0"},
      {less_intrusive_ads, "false"},
      {inter_interval, "3"},
      {inter_rewarded_interval, "4"},
  };
}

}  // namespace sqg
