#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/charts/TextRecord.hpp"
#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {

// Charts generated for the player's own songs, kept in the data folder so a
// retry or a later play of the song goes on from where the last analysis
// stopped instead of starting an empty chart. Per audio content and
// difficulty, "<folder>/<SHA-256 of the audio file>-<difficulty>.json" is the
// chart in the format `sqguitar generate --out` writes, and the ".state.json"
// beside it says how far the song was analysed and whether to its end. A
// chart without a state file (one the generate tool wrote there) counts as
// whole.
class GeneratedChartStore {
 public:
  struct Kept {
    TrackLevelVersion chart;
    // Seconds of the song analysed; the chart holds every note before this.
    double analysedUntil = 0.0;
    // The whole song was analysed: nothing more will be added.
    bool complete = false;
  };

  using LogSink = std::function<void(const std::string&)>;

  GeneratedChartStore(std::filesystem::path folder, std::vector<TextRecord> noteTypes,
                      LogSink log = {});

  // The hex SHA-256 of a file's bytes; none when it cannot be read.
  static std::optional<std::string> HashOfFile(const std::filesystem::path& file);

  // The kept chart of that audio and difficulty. A file that cannot be read
  // or parsed is logged and treated as absent (the next Keep replaces it).
  std::optional<Kept> Find(const std::string& audioHash, int difficulty) const;
  // Replaces the kept chart atomically; a failed write is logged only.
  void Keep(const std::string& audioHash, int difficulty, const TrackLevelVersion& chart,
            double analysedUntil, bool complete) const;

  std::filesystem::path PathOf(const std::string& audioHash, int difficulty) const;
  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  void Report(const std::string& line) const;

  std::filesystem::path m_folder;
  std::vector<TextRecord> m_noteTypes;
  LogSink m_log;
};

}  // namespace sqg
