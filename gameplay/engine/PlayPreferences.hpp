#pragma once

#include <algorithm>

#include "engine/prefs/Preferences.hpp"
#include "gameplay/engine/PlaySettings.hpp"

namespace sqg {

// The player's timing and feedback choices, kept in the engine's preference
// store (preferences.json) beside the save record: the audio offset in
// milliseconds (how late the player hears the music, taken off every press
// and added to what the neck shows), the early/late marker and the hit and
// miss sounds.
struct PlayPreferences {
  static constexpr const char* kAudioOffsetMs = "AudioOffsetMs";
  static constexpr const char* kTimingMarker = "ShowHitTiming";
  static constexpr const char* kHitSounds = "HitSounds";
  // Offsets beyond this are not a latency but a mistake; stored ones are held within it.
  static constexpr int kMaxOffsetMs = 300;

  static int OffsetMs(const Preferences& preferences) {
    return std::clamp(preferences.GetInt(kAudioOffsetMs, 0), -kMaxOffsetMs, kMaxOffsetMs);
  }
  static void SetOffsetMs(Preferences& preferences, int milliseconds) {
    preferences.SetInt(kAudioOffsetMs, std::clamp(milliseconds, -kMaxOffsetMs, kMaxOffsetMs));
    preferences.Save();
  }
  static bool Flag(const Preferences& preferences, const char* key) {
    return preferences.GetInt(key, 0) != 0;
  }
  static void SetFlag(Preferences& preferences, const char* key, bool on) {
    preferences.SetInt(key, on ? 1 : 0);
    preferences.Save();
  }
  // Copies the stored choices into a play's settings.
  static void Read(const Preferences& preferences, PlaySettings& settings) {
    settings.audioOffset = static_cast<float>(OffsetMs(preferences)) / 1000.0F;
    settings.hitTimingMarker = Flag(preferences, kTimingMarker);
    settings.hitSounds = Flag(preferences, kHitSounds);
  }
};

}  // namespace sqg
