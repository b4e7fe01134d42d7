#pragma once

#include <string>
#include <vector>

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class SkinPreviewImage;

namespace ui {
class Button;
class Text;
}  // namespace ui

// Steps through the four skins with two arrows, shows the chosen skin's
// preview and saves the choice at once.
class SkinChooser : public BaseComponent {
 public:
  SkinChooser(ui::Button* left, ui::Button* right, SkinPreviewImage* view, ui::Text* skinName,
              std::vector<std::string> previews)
      : leftButton(left),
        rightButton(right),
        skinView(view),
        m_skinName(skinName),
        skinPreviews(std::move(previews)) {}

  // "<skin>/<picture>" of each skin, in skin order.
  static std::vector<std::string> DefaultPreviews();

  void Left();
  void Right();
  int Selected() const;

 protected:
  void Start() override;

 private:
  void Select(int skin);
  void ShowPreview();

  ui::Button* leftButton;
  ui::Button* rightButton;
  SkinPreviewImage* skinView;
  ui::Text* m_skinName;
  std::vector<std::string> skinPreviews;
};

}  // namespace sqg
