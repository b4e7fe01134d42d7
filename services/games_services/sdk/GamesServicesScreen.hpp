#pragma once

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

// A full-screen list (the achievements or the leaderboard) with a close
// button, drawn above the game's screens. Without a draw registry it keeps
// only its lines (tools and tests read them).
class GamesServicesScreen {
 public:
  GamesServicesScreen(World* world, render::DrawRegistry* drawables, ui::EventSystem* events,
                      std::string title, std::vector<std::string> lines,
                      std::string closeLabel = "Close");
  ~GamesServicesScreen();
  GamesServicesScreen(const GamesServicesScreen&) = delete;
  GamesServicesScreen& operator=(const GamesServicesScreen&) = delete;

  const std::string& Title() const { return m_title; }
  const std::vector<std::string>& Lines() const { return m_lines; }
  const std::string& CloseLabel() const { return m_closeLabel; }
  bool IsOpen() const { return m_open; }
  void Close();

 private:
  World* m_world;
  std::string m_title;
  std::vector<std::string> m_lines;
  std::string m_closeLabel;
  GameObject* m_object = nullptr;
  bool m_open = true;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg
