/*
 * Stores how far the event files have been dealt with and finds that place again at the next
 * start. Read and Write handle the mark on disk, while LinesAfter and EndOf walk the event files
 * and compare what OfLine extracts. A place is known by session and number, not by file and
 * offset, so it survives the renaming done by log rotation.
 */
#include "services/analytics/sdk/UploadMark.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace sqg {

std::optional<UploadMark> UploadMark::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
  // so ends as no mark.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("session") || !json["session"].is_string() ||
      !json.contains("seq") || !json["seq"].is_number_integer()) {
    return std::nullopt;
  }
  return UploadMark{json["session"].get<std::string>(), json["seq"].get<std::int64_t>()};
}

bool UploadMark::Write(const std::filesystem::path& file) const {
  const auto temp = std::filesystem::path(file).concat(".new");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"session", session}, {"seq", seq}}.dump() << '\n';
    out.flush();
    if (!out) return false;
  }
  // The inner scope has closed the stream by now. A failed write has returned before this point
  // and left the old mark in place.
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  return !error;
}

std::optional<UploadMark> UploadMark::OfLine(const std::string& line) {
  const auto json = nlohmann::json::parse(line, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto session = json.find("session");
  const auto seq = json.find("seq");
  if (session == json.end() || !session->is_string() || seq == json.end() ||
      !seq->is_number_integer()) {
    return std::nullopt;
  }
  return UploadMark{session->get<std::string>(), seq->get<std::int64_t>()};
}

namespace {
template <class Visit>
void EachLine(const std::vector<std::filesystem::path>& files, Visit visit) {
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) visit(line);
    }
  }
}
}  // namespace

std::vector<std::string> UploadMark::LinesAfter(const std::vector<std::filesystem::path>& files,
                                                const UploadMark& mark) {
  std::vector<std::string> after;
  bool found = mark.session.empty();
  // For mark A/2 and lines A1, A2, A3, B1, the first two clear the list and A3 and B1 remain. A
  // mark with kWholeSession matches every line of its session, so only lines of later sessions
  // remain.
  EachLine(files, [&](const std::string& line) {
    const auto at = OfLine(line);
    if (!at) return;  // written before lines were numbered
    if (at->session == mark.session && at->seq <= mark.seq) {
      // The mark's session again: what came after an earlier sighting was
      // still at or before the mark.
      found = true;
      after.clear();
      return;
    }
    if (found) after.push_back(line);
  });
  return found ? after : std::vector<std::string>{};
}

UploadMark UploadMark::EndOf(const std::vector<std::filesystem::path>& files) {
  UploadMark end;
  EachLine(files, [&](const std::string& line) {
    // Each readable line overwrites the result, so the last one wins; a damaged line at the end is
    // passed over.
    if (auto at = OfLine(line)) end = *at;
  });
  return end;
}

}  // namespace sqg
