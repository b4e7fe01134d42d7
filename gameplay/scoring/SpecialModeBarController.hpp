#pragma once

#include <utility>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {

class SpecialModeController;

// The special mode's charge shown as a bar of segments that fill one after
// the other. Holds the segment heights and visibility; drawing is separate.
class SpecialModeBarController {
 public:
  SpecialModeBarController(SpecialModeController& specialModeController, int segments,
                           float segmentHeight);
  ~SpecialModeBarController();
  SpecialModeBarController(const SpecialModeBarController&) = delete;
  SpecialModeBarController& operator=(const SpecialModeBarController&) = delete;

  void ProcessValueChange(float value);
  void ResetValues();
  void Show();
  void Hide();
  void Reset();

  bool IsVisible() const { return _isVisible; }
  const std::vector<float>& SegmentHeights() const { return m_heights; }

 private:
  SpecialModeController& m_specialModeController;
  float _originalHeight;
  std::vector<std::pair<float, float>> _fromTo;
  std::vector<float> m_heights;
  float _totalEach;
  bool _isVisible = false;
  Subscription m_valueToken;  // last, so it ends before what its callback uses
};

}  // namespace sqg
