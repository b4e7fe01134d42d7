/*
 * Passes the result strings of the base class to plain text widgets. The seven overrides differ
 * only in their target and all go through Write, so a layout may leave out a widget by keeping its
 * pointer null.
 */
#pragma once

#include "engine/ui/Text.hpp"
#include "gameplay/results/LevelWonUIController.hpp"

namespace sqg {

// The level-won screen with plain text widgets.
class LevelWonUIControllerSQ1 : public LevelWonUIController {
 public:
  ui::Text* txtComboPerfect = nullptr;
  ui::Text* txtComboGood = nullptr;
  ui::Text* txtComboBad = nullptr;
  ui::Text* txtComboMiss = nullptr;
  ui::Text* txtMaxCombo = nullptr;
  ui::Text* txtHitRate = nullptr;
  ui::Text* songTitle = nullptr;

 protected:
  void SetComboPerfectText(const std::string& text) override { Write(txtComboPerfect, text); }
  void SetComboGoodText(const std::string& text) override { Write(txtComboGood, text); }
  void SetComboBadText(const std::string& text) override { Write(txtComboBad, text); }
  void SetComboMissText(const std::string& text) override { Write(txtComboMiss, text); }
  void SetMaxComboText(const std::string& text) override { Write(txtMaxCombo, text); }
  void SetHitRateText(const std::string& text) override { Write(txtHitRate, text); }
  void SetSongTitleText(const std::string& text) override { Write(songTitle, text); }

 private:
  static void Write(ui::Text* widget, const std::string& text) {
    if (widget == nullptr) return;
    // Rich text is switched off before the text is set, so that a song title containing angle
    // brackets is shown as written and not read as markup.
    widget->richText = false;
    widget->SetText(text);
  }
};

}  // namespace sqg
