#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "screens/menu/ISoundFxController.hpp"

namespace sqg {

class AudioMixer;
class AudioSource;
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
  using Injections = di::Inject<&SoundFxController::Construct>;
  using Interfaces = di::InterfaceList<ISoundFxController>;

  // Where the rendered sounds are looked for, first found wins.
  static std::vector<std::filesystem::path> SoundFolders(const Paths* paths, bool lookInBuildTree = true);

  void PlaySoundButtonPlay() override;
  void PlaySoundButton() override;
  void PlaySoundToggle() override;
  void PlaySoundChangeDifficulty() override;
  void PlaySoundChangeTrack() override;
  void PlayMusicMenu() override;
  void StopMusicMenu() override;
  void PlayGameSfxOneShot(AudioClipPtr clip) override;

  bool IsMusicMenuPlaying() const;
  const AudioClipPtr& MusicMenuClip() const { return musicMenu; }

 protected:
  void Awake() override;

 private:
  AudioClipPtr LoadClip(const std::string& name) const;
  void OneShot(const AudioClipPtr& clip);

  AudioMixer* m_mixer = nullptr;
  Paths* m_paths = nullptr;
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
