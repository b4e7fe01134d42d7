#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace sqg {
namespace ui {
class Widget;
}

// The stars a song entry shows: the first n star pictures, the rest hidden.
class StarTrackBar : public Component {
 public:
  std::vector<ui::Widget*> starFg;

  void SetStars(int stars);
  int Shown() const { return m_shown; }

 private:
  int m_shown = 0;
};

}  // namespace sqg
