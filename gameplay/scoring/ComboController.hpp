#pragma once

#include <string>

namespace sqg {

// The combo banner's logic: which image it shows (a timing grade or the miss
// image), its count text and whether it was last told to show or hide. The
// renderer draws from this state.
class ComboController {
 public:
  static constexpr int kMissImage = -1;

  void Show(int value, int comboType);
  void ShowMiss();
  void _Reset();

  // The grade of the image shown, or kMissImage.
  int ImageIndex() const { return m_imageIndex; }
  const std::string& Text() const { return m_text; }
  bool Visible() const { return m_visible; }
  // Raises by one on every "Show" trigger, so a renderer can restart the animation.
  int ShowCount() const { return m_showCount; }

 private:
  int m_imageIndex = 0;
  std::string m_text;
  bool m_visible = false;
  int m_showCount = 0;
};

}  // namespace sqg
