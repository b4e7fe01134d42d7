/*
 * Holds both levels in memory beside a preference store that may be absent. The constructor loads
 * them through Read; the setters go through Set, which also raises the revision and marks the
 * store unsaved, and Save writes only when that mark is set.
 */
#include "engine/audio/AudioVolumes.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/prefs/Preferences.hpp"

namespace sqg {

AudioVolumes::AudioVolumes(Preferences* preferences, Log* log)
    : m_preferences(preferences), m_log(log) {
  m_music = Read(kMusicVolume);
  m_sound = Read(kSoundVolume);
}

float AudioVolumes::Read(const char* key) const {
  if (m_preferences == nullptr || !m_preferences->HasKey(key)) return 1.0F;
  float stored = m_preferences->GetFloat(key, NAN);
  // A hand-written 0 or 1 is a whole number, not a float.
  if (std::isnan(stored)) {
    // INT_MIN stands for no whole number found, which leaves `stored` NaN for the fallback below.
    const int whole = m_preferences->GetInt(key, INT_MIN);
    if (whole != INT_MIN) stored = static_cast<float>(whole);
  }
  if (std::isfinite(stored) && stored >= 0.0F && stored <= 1.0F) return stored;
  if (m_log != nullptr) {
    const std::string shown =
        std::isnan(stored) ? std::string("(not a number)") : fmt::format("{}", stored);
    m_log->Warning(fmt::format("Saved {} {} is out of range; using 1", key, shown));
  }
  return 1.0F;
}

void AudioVolumes::SetMusic(float volume) {
  Set(m_music, kMusicVolume, volume);
}
void AudioVolumes::SetSound(float volume) {
  Set(m_sound, kSoundVolume, volume);
}

void AudioVolumes::Set(float& value, const char* key, float volume) {
  // std::clamp would let a NaN through, hence the test before it.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : 1.0F;
  // Compared after clamping, so asking for 1.5 at full volume changes neither the revision nor the
  // store.
  if (volume == value) return;
  value = volume;
  ++m_revision;
  if (m_preferences == nullptr) return;
  m_preferences->SetFloat(key, volume);
  m_unsaved = true;
}

void AudioVolumes::Save() {
  if (!m_unsaved || m_preferences == nullptr) return;
  m_unsaved = false;
  m_preferences->Save();
}

}  // namespace sqg
