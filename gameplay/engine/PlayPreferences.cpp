/*
 * Converts the player's timing and feedback choices between the preference store and a play's
 * settings, saving the store on every change.
 */
#include "gameplay/engine/PlayPreferences.hpp"

#include <algorithm>

#include "engine/prefs/Preferences.hpp"
#include "gameplay/engine/PlaySettings.hpp"

namespace sqg {

int PlayPreferences::OffsetMs(const Preferences& preferences) {
  // Limited on reading as well, since the stored number need not have come from SetOffsetMs: 450
  // reads as 300.
  return std::clamp(preferences.GetInt(kAudioOffsetMs, 0), -kMaxOffsetMs, kMaxOffsetMs);
}

void PlayPreferences::SetOffsetMs(Preferences& preferences, int milliseconds) {
  preferences.SetInt(kAudioOffsetMs, std::clamp(milliseconds, -kMaxOffsetMs, kMaxOffsetMs));
  preferences.Save();
}

bool PlayPreferences::Flag(const Preferences& preferences, const char* key) {
  return preferences.GetInt(key, 0) != 0;
}

void PlayPreferences::SetFlag(Preferences& preferences, const char* key, bool on) {
  preferences.SetInt(key, on ? 1 : 0);
  preferences.Save();
}

void PlayPreferences::Read(const Preferences& preferences, PlaySettings& settings) {
  // The store holds whole milliseconds and the play wants seconds: -120 becomes -0.12.
  settings.audioOffset = static_cast<float>(OffsetMs(preferences)) / 1000.0F;
  settings.hitTimingMarker = Flag(preferences, kTimingMarker);
  settings.hitSounds = Flag(preferences, kHitSounds);
}

}  // namespace sqg
