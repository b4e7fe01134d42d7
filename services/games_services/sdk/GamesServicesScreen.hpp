#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {

class GameObject;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// A full-screen list (the achievements or the leaderboard) on a raised panel
// with a close button, drawn above the game's screens. Every row is a card as
// tall as its wrapped texts, so a long translated name never runs into the
// next one. Without a draw registry it keeps only its rows (tools and tests
// read them).
class GamesServicesScreen {
 public:
  enum class Kind : std::uint8_t { Achievements, Leaderboard };
  struct Row {
    enum class Mark : std::uint8_t { None, Locked, Unlocked };
    std::string title;
    std::string detail;  // a smaller line under the title
    std::string value;   // at the right end (a score)
    Mark mark = Mark::None;
    int rank = 0;  // shown in a medallion when above 0
  };
  // The canvas width of a row's card, and the room its texts leave each other.
  static constexpr float kRowWidth = 860.0f;
  static constexpr float kRowGap = 24.0f;
  // How tall `row` is drawn: its title and detail broken into lines that fit.
  static float RowHeight(const Row& row);

  GamesServicesScreen(World* world, render::DrawRegistry* drawables, ui::EventSystem* events,
                      Kind kind, std::string title, std::vector<Row> rows,
                      std::string closeLabel = "Close");
  ~GamesServicesScreen();
  GamesServicesScreen(const GamesServicesScreen&) = delete;
  GamesServicesScreen& operator=(const GamesServicesScreen&) = delete;

  const std::string& Title() const { return m_title; }
  const std::vector<Row>& Rows() const { return m_rows; }
  const std::string& CloseLabel() const { return m_closeLabel; }
  bool IsOpen() const { return m_open; }
  void Close();

 private:
  void Build(World& world, render::DrawRegistry* drawables, ui::EventSystem* events, Kind kind);

  World* m_world;
  std::string m_title;
  std::vector<Row> m_rows;
  std::string m_closeLabel;
  GameObject* m_object = nullptr;
  bool m_open = true;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg
