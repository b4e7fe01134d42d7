/*
 * Keeps generated charts on disk, keyed by a hash of the audio bytes plus the difficulty, so
 * renaming a song does not lose its chart. Keep writes two files, the chart and then a small state
 * record; Find reads them back and reconciles the two. Failures while parsing or writing are
 * caught and passed to the log sink, so they reach the caller as an empty result from Find or as
 * nothing at all from Keep.
 */
#include "songs/analysis/GeneratedChartStore.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/AtomicFile.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartWriter.hpp"

namespace sqg {

namespace fs = std::filesystem;

GeneratedChartStore::GeneratedChartStore(fs::path folder, std::vector<TextRecord> noteTypes,
                                         LogSink log)
    : m_folder(std::move(folder)), m_noteTypes(std::move(noteTypes)), m_log(std::move(log)) {}

std::optional<std::string> GeneratedChartStore::HashOfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::array<char, 1 << 16> buffer{};
  // The last read normally comes up short and sets the fail bit, yet its bytes still count: gcount
  // is taken before the loop tests the stream again. A 100000-byte file is hashed as 65536 bytes,
  // then 34464.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    if (count > 0 && EVP_DigestUpdate(context.get(), buffer.data(), count) != 1)
      return std::nullopt;
  }
  // Reaching the end of the file also ends the loop, so only the bad bit tells a real read error
  // from a finished file.
  if (in.bad()) return std::nullopt;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return std::nullopt;
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

fs::path GeneratedChartStore::PathOf(const std::string& audioHash, int difficulty) const {
  return m_folder / fmt::format("{}-{}.json", audioHash, difficulty);
}

namespace {

fs::path StatePathOf(const fs::path& chart) {
  fs::path state = chart;
  // Only the final extension is replaced, so a chart ending in "-1.json" gets a state file ending
  // in "-1.state.json".
  state.replace_extension(".state.json");
  return state;
}

}  // namespace

std::optional<GeneratedChartStore::Kept> GeneratedChartStore::Find(const std::string& audioHash,
                                                                   int difficulty) const {
  const fs::path chartPath = PathOf(audioHash, difficulty);
  std::error_code error;
  // The error_code overload does not throw on a file system error; it returns false, and the chart
  // then counts as absent without a log line.
  if (!fs::exists(chartPath, error)) return std::nullopt;
  try {
    Kept kept;
    kept.chart = ChartLoader(m_noteTypes).Parse(AtomicFile::Read(chartPath));
    const fs::path statePath = StatePathOf(chartPath);
    if (fs::exists(statePath, error)) {
      const auto state = nlohmann::json::parse(AtomicFile::Read(statePath));
      kept.analysedUntil = state.at("analysedUntil").get<double>();
      kept.complete = state.at("complete").get<bool>();
    } else {
      // analysedUntil is still 0 here; the loop below raises it to the time of the latest note.
      kept.complete = true;
    }
    // The chart is written before its state: after a crash between the two
    // the chart may reach further than the state says.
    for (const auto& head : kept.chart.Notes) {
      // With a recorded 40.0 and a note at 41.5, the result is 41.5, so analysis resumed from
      // there does not cover that note again.
      kept.analysedUntil = std::max(kept.analysedUntil, static_cast<double>(head->time));
      for (const auto& follower : head->GetChildsInOrder()) {
        kept.analysedUntil = std::max(kept.analysedUntil, static_cast<double>(follower->time));
      }
    }
    return kept;
  } catch (const std::exception& e) {
    Report(fmt::format("Kept chart {} not used: {}", chartPath.string(), e.what()));
    return std::nullopt;
  }
}

void GeneratedChartStore::Keep(const std::string& audioHash, int difficulty,
                               const TrackLevelVersion& chart, double analysedUntil,
                               bool complete) const {
  const fs::path chartPath = PathOf(audioHash, difficulty);
  try {
    fs::create_directories(m_folder);
    // The chart must go first. In the other order, an interruption between the writes could leave
    // a state claiming seconds whose notes are not in the chart, and Find could not detect that.
    AtomicFile::Write(chartPath, ChartWriter::Write(chart));
    const nlohmann::json state{{"analysedUntil", analysedUntil}, {"complete", complete}};
    AtomicFile::Write(StatePathOf(chartPath), state.dump() + "\n");
  } catch (const std::exception& e) {
    Report(fmt::format("Generated chart not kept in {}: {}", chartPath.string(), e.what()));
  }
}

void GeneratedChartStore::Report(const std::string& line) const {
  if (m_log) m_log(line);
}

}  // namespace sqg
