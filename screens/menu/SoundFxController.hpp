#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/audio/ISoundFxController.hpp"

namespace sqg {

class AudioMixer;
class AudioSource;
class AudioVolumes;
class Paths;

// The button sounds and the looping menu music, for the whole run. The
// clips are the sounds rendered at build time (<name>.ogg); a missing file
// leaves that sound silent with one log line.
class SoundFxController : public Component, public ISoundFxController {
 public:
  SoundFxController();
  // `lookInBuildTree` false: only the content folder counts (tests of missing sounds).
  explicit SoundFxController(bool lookInBuildTree);
  ~SoundFxController() override;

  void Construct(AudioMixer* mixer, Paths* paths);
  // The player's volumes: the menu music follows the music volume, every
  // effect the sound volume. Without them both play at full level.
  void ConstructVolumes(AudioVolumes* volumes) { m_volumes = volumes; }
  using Injections =
      di::Inject<&SoundFxController::Construct, &SoundFxController::ConstructVolumes>;
  using Interfaces = di::InterfaceList<ISoundFxController>;

  // Where the rendered sounds are looked for, first found wins.
  static std::vector<std::filesystem::path> SoundFolders(const Paths* paths,
                                                         bool lookInBuildTree = true);

  void PlaySoundButtonPlay() override;
  void PlaySoundButton() override;
  void PlaySoundToggle() override;
  void PlaySoundChangeDifficulty() override;
  void PlaySoundChangeTrack() override;
  void PlayMusicMenu() override;
  void StopMusicMenu() override;
  void PlayGameSfxOneShot(AudioClipPtr clip) override;

  bool IsMusicMenuPlaying() const;
  // The gains the two sources run at now (0 without a mixer).
  float MusicMenuVolume() const;
  float EffectsVolume() const;
  const AudioClipPtr& MusicMenuClip() const { return musicMenu; }

 protected:
  void Awake() override;
  // Follows a change of the player's volumes.
  void Update() override;

 private:
  AudioClipPtr LoadClip(const std::string& name) const;
  void OneShot(const AudioClipPtr& clip);
  void ApplyVolumes();

  AudioMixer* m_mixer = nullptr;
  Paths* m_paths = nullptr;
  AudioVolumes* m_volumes = nullptr;
  std::uint64_t m_volumesRevision = 0;
  bool m_lookInBuildTree = true;
  AudioClipPtr sndPlayClick;
  AudioClipPtr sndBtnClick;
  AudioClipPtr sndToggleClick;
  AudioClipPtr sndChangeTrack;
  AudioClipPtr sndChangeDifficulty;
  AudioClipPtr musicMenu;
  std::unique_ptr<AudioSource> audioSourceMusicMenu;
  std::unique_ptr<AudioSource> audioSourceSFX;
};

}  // namespace sqg
