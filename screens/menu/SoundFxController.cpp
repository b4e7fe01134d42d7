/*
 * Loads the clips once in Awake and plays them through two sources on one mixer, one for the menu
 * music and one for the effects. Construct has to run before Awake, which takes the folders and
 * the mixer from it. Without a mixer no source exists and the play methods do nothing; a clip that
 * failed to load is null and is skipped the same way. Update compares revision numbers, so the
 * sources are touched only after the volumes have changed.
 */
#include "screens/menu/SoundFxController.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioVolumes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

// The constructors and the destructor are defined here because the header only forward-declares
// AudioSource, and unique_ptr needs the complete type to delete it.
SoundFxController::SoundFxController() = default;
SoundFxController::SoundFxController(bool lookInBuildTree) : m_lookInBuildTree(lookInBuildTree) {}
SoundFxController::~SoundFxController() = default;

void SoundFxController::Construct(AudioMixer* mixer, Paths* paths) {
  m_mixer = mixer;
  m_paths = paths;
}

std::vector<std::filesystem::path> SoundFxController::SoundFolders(const Paths* paths,
                                                                   bool lookInBuildTree) {
  std::vector<std::filesystem::path> folders;
  if (paths != nullptr) folders.push_back(paths->ContentPath() / "sounds");
  // A development run finds the sounds its own build rendered.
  if (lookInBuildTree)
    folders.push_back(std::filesystem::path(build::kBinaryDir) / "content" / "sounds");
  return folders;
}

void SoundFxController::Awake() {
  // The object outlives scene changes, so the clips need no second loading and the menu music can
  // run on.
  GetWorld().DontDestroyOnLoad(GetGameObject());
  sndPlayClick = LoadClip("play");
  sndBtnClick = LoadClip("button");
  sndToggleClick = LoadClip("toggle");
  sndChangeTrack = LoadClip("track_change");
  sndChangeDifficulty = LoadClip("difficulty");
  musicMenu = LoadClip("menu_music");
  if (m_mixer == nullptr) return;
  audioSourceMusicMenu = std::make_unique<AudioSource>(*m_mixer);
  audioSourceSFX = std::make_unique<AudioSource>(*m_mixer);
  // Applied at once rather than left to Update: if the volumes' revision were still 0, it would
  // equal the starting value of m_volumesRevision and no change would be seen.
  ApplyVolumes();
}

void SoundFxController::Update() {
  if (m_volumes != nullptr && m_volumes->Revision() != m_volumesRevision) ApplyVolumes();
}

void SoundFxController::ApplyVolumes() {
  if (m_volumes == nullptr) return;
  m_volumesRevision = m_volumes->Revision();
  if (audioSourceMusicMenu) audioSourceMusicMenu->SetVolume(m_volumes->Music());
  if (audioSourceSFX) audioSourceSFX->SetVolume(m_volumes->Sound());
}

AudioClipPtr SoundFxController::LoadClip(const std::string& name) const {
  for (const auto& folder : SoundFolders(m_paths, m_lookInBuildTree)) {
    const auto file = folder / (name + ".ogg");
    // With an error code the check does not throw; a folder that cannot be read counts as one
    // without the file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    try {
      return AudioDecoder::DecodeFile(file.string());
    } catch (const std::exception& e) {
      GetWorld().GetLog().Warning("Sound " + file.string() + " unreadable: " + e.what());
      // A file that exists but cannot be decoded ends the search, so later folders are not tried.
      return nullptr;
    }
  }
  GetWorld().GetLog().Warning("Sound " + name + ".ogg not found; it stays silent");
  return nullptr;
}

void SoundFxController::OneShot(const AudioClipPtr& clip) {
  if (audioSourceSFX && clip) audioSourceSFX->PlayOneShot(clip);
}

void SoundFxController::PlaySoundButtonPlay() {
  OneShot(sndPlayClick);
}
void SoundFxController::PlaySoundButton() {
  OneShot(sndBtnClick);
}
void SoundFxController::PlaySoundToggle() {
  OneShot(sndToggleClick);
}
void SoundFxController::PlaySoundChangeTrack() {
  OneShot(sndChangeTrack);
}

void SoundFxController::PlaySoundChangeDifficulty() {
  if (!audioSourceSFX || !sndChangeDifficulty) return;
  // Unlike the other effects, this one is set as the source's own clip and started with Play, not
  // as a one-shot.
  audioSourceSFX->SetClip(sndChangeDifficulty);
  audioSourceSFX->Play();
}

void SoundFxController::PlayMusicMenu() {
  // Music that is already playing is left alone, so a repeated call does not start it over.
  if (!audioSourceMusicMenu || !musicMenu || audioSourceMusicMenu->IsPlaying()) return;
  audioSourceMusicMenu->SetClip(musicMenu);
  audioSourceMusicMenu->SetLoop(true);
  audioSourceMusicMenu->Play();
}

void SoundFxController::StopMusicMenu() {
  if (audioSourceMusicMenu) audioSourceMusicMenu->Stop();
}

// These are effects too (the calibration's click track): they follow the
// sound volume, so they go out on the effects source.
void SoundFxController::PlayGameSfxOneShot(AudioClipPtr clip) {
  if (audioSourceSFX && clip) audioSourceSFX->PlayOneShot(std::move(clip));
}

bool SoundFxController::IsMusicMenuPlaying() const {
  return audioSourceMusicMenu && audioSourceMusicMenu->IsPlaying();
}
float SoundFxController::MusicMenuVolume() const {
  return audioSourceMusicMenu ? audioSourceMusicMenu->Volume() : 0.0F;
}
float SoundFxController::EffectsVolume() const {
  return audioSourceSFX ? audioSourceSFX->Volume() : 0.0F;
}

}  // namespace sqg
