#pragma once

#include <string>

#include "engine/ui/Image.hpp"

namespace sqg {

// A picture painted once from the skin artwork ("gold/note_0") and kept in
// the shared texture cache; the skin chooser shows one per skin.
class SkinPreviewImage : public ui::Image {
 public:
  explicit SkinPreviewImage(std::string widgetName = {}) : ui::Image(std::move(widgetName)) {
    look = Look::Sprite;
  }

  void SetSkinPath(std::string path) { m_path = std::move(path); }
  const std::string& SkinPath() const { return m_path; }

 protected:
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  std::string m_path;
};

}  // namespace sqg
