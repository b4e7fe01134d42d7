/*
 * Makes one pass over the found paths, testing a lowercased copy of each for unwanted text and
 * keeping a set of those already accepted, so the input order survives.
 */
#include "songs/local/Mp3Filter.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/core/Log.hpp"

namespace sqg {

namespace {

bool IsExcluded(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("whatsapp") != std::string::npos || lower.find("temp.mp3") != std::string::npos;
}

}  // namespace

std::vector<std::string> Mp3Filter::Filter(const std::vector<std::string>& files, Log* log) {
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  for (const auto& path : files) {
    // The insert comes last, so the set holds only kept paths: a, b, a gives a, b.
    if (path.empty() || IsExcluded(path) || !seen.insert(path).second) continue;
    kept.push_back(path);
  }
  if (log != nullptr) {
    for (const auto& path : kept) log->Info("Song: " + path);
  }
  return kept;
}

}  // namespace sqg
