#pragma once

#include <map>
#include <string>

namespace sqg {

// The names of every remote value and their in-app defaults. A field's name
// is its key.
class RemoteValues {
 public:
  static constexpr const char* check_virelle = "check_virelle";
  static constexpr const char* daily_notification = "daily_notification";
  static constexpr const char* rewarded_inter_hidded_on_first_run =
      "rewarded_inter_hidded_on_first_run";
  static constexpr const char* hide_interfirstloading_on_first_run =
      "hide_interfirstloading_on_first_run";
  static constexpr const char* no_video_ads_before_x_songs = "no_video_ads_before_x_songs";
  static constexpr const char* less_intrusive_ads = "less_intrusive_ads";
  static constexpr const char* inter_interval = "inter_interval";
  static constexpr const char* inter_rewarded_interval = "inter_rewarded_interval";

  // Values of the remote-settings service read by the song-list promotion.
  static constexpr const char* BannerURL = "BannerURL";
  static constexpr const char* BannerOrderInList = "BannerOrderInList";
  static constexpr const char* kBannerURLDefault = "none";
  static constexpr int kBannerOrderInListDefault = 0;

  // A new map from key to default value, every value as text.
  static std::map<std::string, std::string> GetDefaultDictionary();
};

}  // namespace sqg
