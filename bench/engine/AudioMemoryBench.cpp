// Peak resident size of a process that loads a long song as the game loads
// music and plays it for ten seconds on the headless device: streamed from
// its place in a file after a checked pass over it (how a song in a content
// package is played), beside the same file streamed unchecked (how a local
// song is played), the same song streamed from its encoded bytes
// held in memory (how packages were played before) and decoded whole first
// (how the game held music before it streamed it). Each figure comes from a
// process of its own, so it holds nothing else; streamed from the file, the
// figure must not grow with the song's length.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "bench/engine/BenchSongs.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/FileSlice.hpp"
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

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

AudioClipPtr Load(const std::string& song, const std::string& way, const std::string& digest) {
  if (way == "slice") {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(song, ignored);
    return AudioDecoder::LoadMusicSlice(FileSlice::Open(song, 0, size, digest), "song");
  }
  if (way == "file") return AudioDecoder::LoadMusicFile(song);
  if (way == "memory") {
    std::vector<char> bytes = ReadAll(song);
    std::vector<std::byte> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    bytes = {};
    return AudioDecoder::LoadMusicMemory(std::move(copy), "song");
  }
  return AudioDecoder::DecodeFile(song);
}

// The measured process: prints its peak in MB.
int PlayOne(const std::string& song, const std::string& way, const std::string& digest) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  AudioSource music(mixer);
  music.SetClip(Load(song, way, digest));
  music.Play();
  for (int frame = 0; frame < 600; ++frame) {
    device.Advance(1.0 / 60.0);
    mixer.Update();
  }
  std::printf("%.1f\n", static_cast<double>(ResidentPeakKb()) / 1024.0);
  return 0;
}

std::string Measure(const std::string& song, const std::string& way, const std::string& digest) {
  const std::string output = (bench::WorkDir() / "memory-figure.txt").string();
  std::vector<std::string> args{"/proc/self/exe", "--one", song, way, digest};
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
  if (argc == 5 && std::strcmp(argv[1], "--one") == 0)
    return sqg::PlayOne(argv[2], argv[3], argv[4]);
  std::printf("peak resident MB while a song plays headless\n%-18s %9s %12s %12s %12s %14s\n",
              "song", "file MB", "checked file", "plain file", "bytes held", "decoded whole");
  const struct {
    const char* extension;
    int format;
  } formats[] = {{"mp3", sqg::bench::kMp3}, {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}};
  for (const auto& format : formats) {
    for (const int minutes : {10, 20}) {
      const std::string name = "song-" + std::to_string(minutes) + "min." + format.extension;
      const std::string song = sqg::bench::MakeSong(name, minutes * 60.0, format.format).string();
      const std::vector<char> bytes = sqg::ReadAll(song);
      const std::string digest = sqg::FileSlice::Sha256Hex(std::as_bytes(std::span(bytes)));
      std::printf("%-18s %9.1f %12s %12s %12s %14s\n", name.c_str(),
                  static_cast<double>(bytes.size()) / (1024.0 * 1024.0),
                  sqg::Measure(song, "slice", digest).c_str(),
                  sqg::Measure(song, "file", digest).c_str(),
                  sqg::Measure(song, "memory", digest).c_str(),
                  sqg::Measure(song, "whole", digest).c_str());
    }
  }
  return 0;
}
