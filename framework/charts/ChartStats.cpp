/*
 * Counts a chart's notes by visiting each head and then its followers, and formats the totals as
 * one line.
 */
#include "framework/charts/ChartStats.hpp"

#include <fmt/format.h>

namespace sqg {

ChartStats ChartStats::Of(const TrackLevelVersion& chart) {
  ChartStats stats;
  auto count = [&stats](const NoteData& note) {
    ++stats.notes;
    if (note.isStarNote()) ++stats.stars;
    if (note.isLargeNote()) ++stats.holds;
  };
  for (const auto& head : chart.Notes) {
    count(*head);
    // A head without a follower is a single note, not a chain.
    if (head->NoteChild) ++stats.chains;
    for (const auto& follower : head->GetChildsInOrder()) count(*follower);
  }
  return stats;
}

std::string ChartStats::ToString() const {
  return fmt::format("{} notes ({} chains, {} stars, {} holds)", notes, chains, stars, holds);
}

}  // namespace sqg
