// Peak resident size of a process that loads a long MP3 as the game loads
// music and plays it for ten seconds on the headless device, beside the same
// process decoding the whole clip first (how the game held music before it
// streamed it). Each figure comes from a process of its own, so it holds
// nothing else; streamed, the figure must not grow with the song's length.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/engine/BenchSongs.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"

extern char** environ;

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

// The measured process: prints its peak in MB.
int PlayOne(const std::string& song, bool streamed) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  AudioSource music(mixer);
  music.SetClip(streamed ? AudioDecoder::LoadMusicFile(song) : AudioDecoder::DecodeFile(song));
  music.Play();
  for (int frame = 0; frame < 600; ++frame) {
    device.Advance(1.0 / 60.0);
    mixer.Update();
  }
  std::printf("%.1f\n", static_cast<double>(ResidentPeakKb()) / 1024.0);
  return 0;
}

std::string Measure(const std::string& song, bool streamed) {
  const std::string output = (bench::WorkDir() / "memory-figure.txt").string();
  std::vector<std::string> args{"/proc/self/exe", "--one", song, streamed ? "streamed" : "whole"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  std::string figure = "-";
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    std::getline(in, figure);
  }
  posix_spawn_file_actions_destroy(&actions);
  return figure;
}

}  // namespace
}  // namespace sqg

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0)
    return sqg::PlayOne(argv[2], std::strcmp(argv[3], "streamed") == 0);
  std::printf("peak resident MB while a song plays headless\n%-18s %10s %14s\n", "song", "streamed",
              "decoded whole");
  for (const int minutes : {10, 20}) {
    const std::string name = "song-" + std::to_string(minutes) + "min.mp3";
    const std::string song = sqg::bench::MakeSong(name, minutes * 60.0, sqg::bench::kMp3).string();
    std::printf("%-18s %10s %14s\n", name.c_str(), sqg::Measure(song, true).c_str(),
                sqg::Measure(song, false).c_str());
  }
  return 0;
}
