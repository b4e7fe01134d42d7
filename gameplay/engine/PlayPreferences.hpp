#pragma once

namespace sqg {

class Preferences;
struct PlaySettings;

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

  static int OffsetMs(const Preferences& preferences);
  static void SetOffsetMs(Preferences& preferences, int milliseconds);
  static bool Flag(const Preferences& preferences, const char* key);
  static void SetFlag(Preferences& preferences, const char* key, bool on);
  // Copies the stored choices into a play's settings.
  static void Read(const Preferences& preferences, PlaySettings& settings);
};

}  // namespace sqg
