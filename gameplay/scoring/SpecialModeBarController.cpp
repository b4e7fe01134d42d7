/*
 * Divides the charge range from 0 to 1 into equal spans, one per segment, and turns each charge
 * raised by the special mode controller into segment heights. The constructor subscribes to that
 * event, so the controller must outlive the bar. The first charge above 0 also makes the bar
 * visible.
 */
#include "gameplay/scoring/SpecialModeBarController.hpp"

#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

SpecialModeBarController::SpecialModeBarController(SpecialModeController& specialModeController,
                                                   int segments, float segmentHeight)
    : m_specialModeController(specialModeController),
      _originalHeight(segmentHeight),
      _totalEach(segments > 0 ? 1.0F / static_cast<float>(segments) : 1.0F) {
  _fromTo.resize(segments > 0 ? static_cast<std::size_t>(segments) : 0U);
  m_heights.resize(_fromTo.size());
  m_valueToken =
      m_specialModeController.OnValueChange().Subscribe([this](float v) { ProcessValueChange(v); });
  ResetValues();
}

SpecialModeBarController::~SpecialModeBarController() = default;

void SpecialModeBarController::ResetValues() {
  for (std::size_t i = 0; i < _fromTo.size(); ++i) {
    m_heights[i] = 0.0F;
    _fromTo[i] = {static_cast<float>(i) * _totalEach, static_cast<float>(i + 1) * _totalEach};
  }
}

void SpecialModeBarController::ProcessValueChange(float value) {
  // A charge that is not a number fails every comparison and changes nothing.
  if (value > 0.0F && !_isVisible) Show();
  // With 4 segments of height 10, a charge of 0.6 fills the first two, sets the third to (0.6 -
  // 0.5) / 0.25 * 10 = 4 and empties the last.
  for (std::size_t i = 0; i < _fromTo.size(); ++i) {
    const auto [a, b] = _fromTo[i];
    if (value < a) {
      m_heights[i] = 0.0F;
    } else if (value >= a && value <= b) {
      m_heights[i] = (value - a) / (b - a) * _originalHeight;
    } else if (value > b) {
      m_heights[i] = _originalHeight;
    }
  }
}

void SpecialModeBarController::Show() {
  if (!_isVisible) _isVisible = true;
}

void SpecialModeBarController::Hide() {
  // Refused while the special mode runs, so a Reset at that time empties the segments but leaves
  // the bar visible.
  if (_isVisible && !m_specialModeController.InSpecialMode()) _isVisible = false;
}

void SpecialModeBarController::Reset() {
  Hide();
  ResetValues();
}

}  // namespace sqg
