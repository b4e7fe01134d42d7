#pragma once

#include <string>

#include "framework/popups/PopupController.hpp"

namespace sqg {

namespace ui {
class Text;
}

// A panel with a title and a message, filled by whoever shows it.
class PopupGenericMessageController : public PopupController {
 public:
  void SetTexts(ui::Text* title, ui::Text* message) {
    m_txtTitle = title;
    m_txtMessage = message;
  }

  std::string Title() const;
  void Title(std::string title);
  std::string Text() const;
  void Text(std::string text);

 private:
  ui::Text* m_txtTitle = nullptr;
  ui::Text* m_txtMessage = nullptr;
};

}  // namespace sqg
