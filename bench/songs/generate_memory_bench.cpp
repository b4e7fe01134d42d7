// `sqguitar generate` on long songs, run as its own process beside
// `aubioonset` on the same file: peak resident size and time of each. The
// generator reads the song streamed, so its memory must stay flat in the
// song's length (under 64 MiB for 20 minutes).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/BenchSongs.hpp"

extern char** environ;

namespace {

struct Run {
  double seconds = -1.0;
  double peakMiB = -1.0;
};

// Runs a command with its output thrown away; its own peak resident size
// comes from wait4, so nothing of this process is counted.
Run Measure(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Run run;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace

int main() {
  std::printf("%-22s %16s %16s %16s %16s\n", "song", "sqguitar MiB", "aubioonset MiB", "sqguitar s",
              "aubioonset s");
  for (const int minutes : {5, 10, 20}) {
    const std::string name = "song-" + std::to_string(minutes) + "min.mp3";
    const auto song = sqg::bench::MakeSong(name, minutes * 60.0, sqg::bench::kMp3).string();
    const Run ours =
        Measure({SQG_CLI_PATH, "generate", "--audio", song, "--difficulty", "1", "--times"});
    const Run theirs = Measure({"aubioonset", "-i", song});
    std::printf("%-22s %16.1f %16.1f %16.2f %16.2f\n", name.c_str(), ours.peakMiB, theirs.peakMiB,
                ours.seconds, theirs.seconds);
  }
  std::printf("(-1: the command failed or is not installed; aubioonset comes with aubio-tools)\n");
  return 0;
}
