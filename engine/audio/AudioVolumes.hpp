#pragma once

#include <cstdint>
#include <string>

namespace sqg {

class Log;
class Preferences;

// The player's two volume controls, music and sounds, each 0..1 (full by
// default), kept in the preference store as "MusicVolume" and "SoundVolume".
// Whoever plays audio multiplies its own level by the control's value: a
// sound takes the value when it starts, a long-playing source (the songs, the
// menu music) follows changes by watching Revision() every frame.
class AudioVolumes {
 public:
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";

  // Both full, nothing stored (tools and tests).
  AudioVolumes() = default;
  // Reads the stored values. One that is out of 0..1 or not a number (a
  // hand-edited or damaged store) is logged and played at full volume.
  AudioVolumes(Preferences* preferences, Log* log);

  float Music() const { return m_music; }
  float Sound() const { return m_sound; }
  // Held within 0..1; kept in memory until Save.
  void SetMusic(float volume);
  void SetSound(float volume);
  // Grows with every change of either value.
  std::uint64_t Revision() const { return m_revision; }

  // Writes the store when a value changed since the last write.
  void Save();

 private:
  float Read(const char* key) const;
  void Set(float& value, const char* key, float volume);

  Preferences* m_preferences = nullptr;
  Log* m_log = nullptr;
  float m_music = 1.0F;
  float m_sound = 1.0F;
  std::uint64_t m_revision = 0;
  bool m_unsaved = false;
};

}  // namespace sqg
