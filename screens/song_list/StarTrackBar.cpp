/*
 * Shows the first stars of a row, hides the rest and remembers how many entries fell within the
 * number.
 */
#include "screens/song_list/StarTrackBar.hpp"

#include "engine/ui/Widget.hpp"

namespace sqg {

void StarTrackBar::SetStars(int stars) {
  m_shown = 0;
  for (std::size_t i = 0; i < starFg.size(); ++i) {
    // With three pictures, 2 shows the first two, 5 shows all three, and zero or less shows none.
    const bool show = static_cast<int>(i) < stars;
    if (starFg[i] != nullptr) starFg[i]->SetActive(show);
    if (show) ++m_shown;
  }
}

}  // namespace sqg
