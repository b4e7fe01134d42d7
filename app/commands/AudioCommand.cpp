#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/commands/Commands.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/TagReader.hpp"

namespace sqg::cli {

namespace {

// The MP3 decoder inside libsndfile and TagLib print notes on stderr for
// damaged data; the command's contract is one line of error, so they are
// muted while decoding and reading tags. Safe here because the command line runs on one thread.
class QuietStderr {
 public:
  QuietStderr() : m_saved(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (m_saved >= 0) {
      ::dup2(m_saved, STDERR_FILENO);
      ::close(m_saved);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved;
};

// Decodes the file as the game would and prints what it found as one JSON
// object; the tag fields come from the tag reader, independently of decoding.
void RunInfo(const std::string& file) {
  AudioClipPtr clip;
  try {
    const QuietStderr quiet;
    clip = AudioDecoder::DecodeFile(file);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    throw CLI::RuntimeError(1);
  }
  nlohmann::json out;
  out["sampleRate"] = clip->Frequency();
  out["channels"] = clip->Channels();
  out["length"] = clip->Length();
  const auto tags = [&] {
    const QuietStderr quiet;
    return TagReader().Read(file);
  }();
  out["title"] = tags ? tags->title : "";
  out["genre"] = tags ? tags->genre : "";
  // Millisecond precision is what the tag reader measures; keep float noise out.
  out["tagLength"] =
      tags ? nlohmann::json(std::round(static_cast<double>(tags->duration) * 1000.0) / 1000.0)
           : nlohmann::json(nullptr);
  // Tag text is UTF-8 already; replace rather than fail on anything odd.
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

void AddAudioCommand(CLI::App& root) {
  auto* audio = root.add_subcommand("audio", "Inspect audio files");
  audio->require_subcommand(1);

  auto file = std::make_shared<std::string>();
  auto* info = audio->add_subcommand(
      "info", "Decode an audio file and print its format, length and tags as JSON");
  info->add_option("FILE", *file, "Audio file (MP3, Ogg Vorbis, WAV, FLAC)")->required();
  info->callback([file] { RunInfo(*file); });
}

}  // namespace sqg::cli
