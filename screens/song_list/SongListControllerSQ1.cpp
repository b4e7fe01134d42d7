/*
 * Runs the base screen's start step for the chosen kind of songs first and then writes the
 * matching localized title, after setting the height of the options panel ahead of the base Awake.
 */
#include "screens/song_list/SongListControllerSQ1.hpp"

#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"

namespace sqg {

void SongListControllerSQ1::Awake() {
  if (optionsLayoutElement != nullptr) optionsLayoutElement->rect.sizeDelta.y = kOptionsHeight;
  SongListController::Awake();
}

void SongListControllerSQ1::ClassicStart() {
  SongListController::ClassicStart();
  WriteTitle("Classic");
}

void SongListControllerSQ1::LocalStart() {
  SongListController::LocalStart();
  WriteTitle("Local");
}

void SongListControllerSQ1::WriteTitle(const std::string& key) {
  const std::string text = Localized(key);
  if (lblTitle != nullptr) {
    lblTitle->richText = false;
    lblTitle->wrap = false;
    // Wrapping is off, so the size is fitted to the translated text, whose length differs by
    // language.
    lblTitle->fontSize = ScreenLayout::FitFontSize(text, kTitleWidth, Theme::Type::kTitle);
    lblTitle->SetText(text);
  }
  if (m_LblTitleSQ2 != nullptr) m_LblTitleSQ2->SetText(text);
}

}  // namespace sqg
