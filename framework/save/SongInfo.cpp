/*
 * Gives each result list one zeroed slot per difficulty and derives the totals by summing the
 * slots.
 */
#include "framework/save/SongInfo.hpp"

#include <numeric>

namespace sqg {

SongInfo::SongInfo()
    : score(kDifficulties, 0), stars(kDifficulties, 0), hitrate(kDifficulties, 0.0f) {}

// Delegating first sizes the lists, so a song with a code is ready for indexing too.
SongInfo::SongInfo(std::string songCode) : SongInfo() {
  code = std::move(songCode);
}

bool SongInfo::HasData() const {
  // One nonzero total is enough: a hit rate of 0.5 with no stars or score gives 0.5, which counts
  // as data.
  return static_cast<float>(TotalStars()) + static_cast<float>(TotalScore()) + TotalHitRate() >
         0.0f;
}

int SongInfo::TotalStars() const {
  return std::accumulate(stars.begin(), stars.end(), 0);
}

int SongInfo::TotalScore() const {
  return std::accumulate(score.begin(), score.end(), 0);
}

float SongInfo::TotalHitRate() const {
  return std::accumulate(hitrate.begin(), hitrate.end(), 0.0f);
}

}  // namespace sqg
