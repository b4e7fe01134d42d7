#pragma once

#include "screens/song_list/SongTrackScript.hpp"

namespace sqg {

// A song entry with plain text widgets: name and genre on the left, length
// and best score on the right, the stars beneath the name, and the locked,
// ready or download decoration at the right edge.
class SongTrackScriptSQ1 : public SongTrackScript {
 public:
  static constexpr float kWidth = 1000.0F;
  static constexpr float kHeight = 230.0F;

  ui::Text* m_TxtSongName = nullptr;
  ui::Text* m_SongGenre = nullptr;
  ui::Text* m_SongDuration = nullptr;
  ui::Text* m_SongScore = nullptr;

  ui::Widget& BuildWidgets(ui::Widget& parent) override;
  ui::Widget* Root() const override { return m_root; }

 protected:
  void SetSongName(const std::string& text) override { Write(m_TxtSongName, text); }
  void SetGenre(const std::string& text) override { Write(m_SongGenre, text); }
  void SetDuration(const std::string& text) override { Write(m_SongDuration, text); }
  void SetScore(const std::string& text) override { Write(m_SongScore, text); }

 private:
  static void Write(ui::Text* widget, const std::string& text);

  ui::Widget* m_root = nullptr;
};

}  // namespace sqg
