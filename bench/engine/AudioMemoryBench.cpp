// Peak resident size of a process that decodes a ten-minute MP3 and plays it
// on the headless device: the whole game must stay under 150 MB with it.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/engine/BenchSongs.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"

namespace sqg {
namespace {

long ResidentPeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

void TenMinuteSongMemory() {
  const std::filesystem::path song = bench::MakeSong("song-10min.mp3", 600.0, bench::kMp3);
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  AudioSource music(mixer);
  music.SetClip(AudioDecoder::DecodeFile(song));
  music.Play();
  for (int frame = 0; frame < 600; ++frame) {
    device.Advance(1.0 / 60.0);
    mixer.Update();
  }
  std::printf("ten-minute MP3 decoded and playing: peak resident %.1f MB (clip %.1f MB)\n",
              static_cast<double>(ResidentPeakKb()) / 1024.0,
              static_cast<double>(music.Clip()->Data().size_bytes()) / (1024.0 * 1024.0));
}

}  // namespace
}  // namespace sqg

int main() {
  sqg::TenMinuteSongMemory();
  return 0;
}
