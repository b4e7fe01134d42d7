#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sqg {

class GamesServicesScreen;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// The games-services layer: the signed-in player, achievements and
// leaderboards kept in games_services.json in the persistent data folder.
// Answers come through callbacks on the main thread; a report fails only
// when the store cannot be written.
class GamesServicesClient {
 public:
  static constexpr const char* kStoreFile = "games_services.json";

  struct Achievement {
    std::string id;
    std::string title;
    std::string description;
    double percent = 0.0;
    bool unlocked = false;
    std::string unlockedAt;  // UTC time of the unlock
  };
  struct Score {
    std::string playerName;
    std::int64_t value = 0;
    std::string time;
  };

  static constexpr const char* kBackupFile = "games_services.json.bak";
  using LogSink = std::function<void(const std::string&)>;
  // The player's language: the text of a key, or the English given when none has it.
  using Localize = std::function<std::string(const std::string& key, const std::string& english)>;

  // dataFolder empty: the store lives in memory only. Each write keeps the
  // previous store as the backup; a damaged store is kept aside (never
  // overwritten), reported to `log`, and the backup is read instead.
  explicit GamesServicesClient(std::filesystem::path dataFolder, std::string playerName = "Player",
                               LogSink log = {});
  ~GamesServicesClient();
  GamesServicesClient(const GamesServicesClient&) = delete;
  GamesServicesClient& operator=(const GamesServicesClient&) = delete;

  // Where the achievement and leaderboard screens are drawn (optional).
  void SetScreen(World* world, render::DrawRegistry* drawables, ui::EventSystem* events);
  // The language the screens are written in; English without it.
  void SetLocalize(Localize localize) { m_localize = std::move(localize); }

  void Authenticate(std::function<void(bool success, const std::string& message)> callback);
  bool IsAuthenticated() const { return m_authenticated; }
  void ReportProgress(const std::string& achievementId, double percent,
                      std::function<void(bool)> callback);
  // Keeps the best score of each player.
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> callback);
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  std::vector<Achievement> Achievements() const;
  // Best first.
  std::vector<Score> LeaderboardScores(const std::string& leaderboardId) const;
  GamesServicesScreen* OpenScreen() const { return m_screen.get(); }

  // Test hooks: make sign-in or writes fail.
  void SetFailSignIn(bool fail) { m_failSignIn = fail; }
  void SetFailReports(bool fail) { m_failReports = fail; }

 private:
  std::string Text(const std::string& key, const std::string& english) const;
  bool Save();
  void Load();
  // Reads one stored file whole into the maps; throws when any part of it
  // is damaged, leaving the maps as they were.
  void Read(const std::filesystem::path& file);

  std::filesystem::path m_dataFolder;
  std::string m_playerName;
  LogSink m_log;
  bool m_authenticated = false;
  bool m_failSignIn = false;
  bool m_failReports = false;
  std::map<std::string, Achievement> m_achievements;
  std::map<std::string, std::vector<Score>> m_leaderboards;
  World* m_world = nullptr;
  render::DrawRegistry* m_drawables = nullptr;
  ui::EventSystem* m_events = nullptr;
  std::unique_ptr<GamesServicesScreen> m_screen;
  Localize m_localize;
};

}  // namespace sqg
