#pragma once

#include "screens/song_list/SongListController.hpp"

namespace sqg {

namespace ui {
class Text;
}

// The song list with a title naming the kind of songs shown ("Classic" or
// "Local", localized) and a taller options panel.
class SongListControllerSQ1 : public SongListController {
 public:
  static constexpr float kOptionsHeight = 670.0F;
  // The title's box: between the back button and the refresh and add buttons.
  static constexpr float kTitleWidth = 420.0F;

  ui::Text* lblTitle = nullptr;
  ui::Text* m_LblTitleSQ2 = nullptr;
  ui::Widget* optionsLayoutElement = nullptr;

 protected:
  void Awake() override;
  void ClassicStart() override;
  void LocalStart() override;

 private:
  void WriteTitle(const std::string& key);
};

}  // namespace sqg
