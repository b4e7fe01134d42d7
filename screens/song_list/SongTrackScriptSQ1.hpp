#pragma once

#include <string>

#include "engine/render/Color.hpp"
#include "screens/song_list/SongTrackScript.hpp"

namespace sqg {

// A song entry: a cover tile in the song's own colour, the name (cut with an
// ellipsis when long), genre and length beside it, the stars won at the
// chosen difficulty and the best score beneath, and the locked (lock, price,
// unlock), ready (play) or download (button with a progress bar) decoration
// at the right edge.
class SongTrackScriptSQ1 : public SongTrackScript {
 public:
  static constexpr float kWidth = 1000.0F;
  static constexpr float kHeight = 230.0F;
  static constexpr float kCoverSize = 180.0F;
  // Left of the text column, after the cover.
  static constexpr float kTextLeft = 24.0F + kCoverSize + 24.0F;
  // The price (coin and amount) and the play mark share the right edge with the name's row:
  // the name stops where the widest of them begins.
  static constexpr float kRightColumn = 30.0F + 50.0F + 8.0F + 120.0F;
  static constexpr float kNameWidth = kWidth - kTextLeft - kRightColumn;
  static constexpr float kNameFontSize = 52.0F;
  // The cover tile's colour of a song.
  static render::Color CoverColor(const std::string& name);

  ui::Text* m_TxtSongName = nullptr;
  ui::Text* m_SongGenre = nullptr;
  ui::Text* m_SongDuration = nullptr;
  ui::Text* m_SongScore = nullptr;

  ui::Widget& BuildWidgets(ui::Widget& parent) override;
  ui::Widget* Root() const override { return m_root; }

 protected:
  void SetSongName(const std::string& text) override;
  ui::Image* m_cover = nullptr;
  void SetGenre(const std::string& text) override;
  void SetDuration(const std::string& text) override { Write(m_SongDuration, text); }
  void SetScore(const std::string& text) override { Write(m_SongScore, text); }

 private:
  static void Write(ui::Text* widget, const std::string& text);

  ui::Widget* m_root = nullptr;
};

}  // namespace sqg
