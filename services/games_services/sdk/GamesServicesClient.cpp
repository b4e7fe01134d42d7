/*
 * Keeps achievement progress and leaderboard scores in two maps, writes both to one JSON store
 * after each report, and builds the on-screen lists from them. The constructor seeds the known
 * achievements and then loads the store over them, so saved progress lands on entries that already
 * have a title and description. A report changes the maps first, saves them whole and passes the
 * outcome of that save to its callback before returning. The screens copy what they show into rows
 * when opened, so a later report does not alter a screen already up.
 */
#include "services/games_services/sdk/GamesServicesClient.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/AtomicFile.hpp"
#include "services/games_services/GamesServicesIds.hpp"
#include "services/games_services/sdk/GamesServicesScreen.hpp"

namespace sqg {

namespace {
// Going through time_t leaves whole seconds to format; given the time point itself, %S would print
// fractions too.
std::string UtcNow() {
  return fmt::format(
      "{:%Y-%m-%dT%H:%M:%SZ}",
      fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
}

// The shown texts' keys are the title's with "Achievement" before it, and
// "Text" after it for the description.
struct Known {
  const char* id;
  const char* key;
  const char* title;
  const char* description;
};
// The order here is the order of the rows on the achievements screen, whereas Achievements()
// follows the map's order by id. An id that is reported but not listed here is stored and
// returned, yet gets no row.
constexpr Known kKnownAchievements[] = {
    {GamesServicesIds::achievement_rookie, "Rookie", "Rookie", "Score on every song at easy"},
    {GamesServicesIds::achievement_street_musician, "StreetMusician", "Street Musician",
     "Score on every song at medium"},
    {GamesServicesIds::achievement_rock_star, "RockStar", "Rock Star",
     "Score on every song at hard"},
    {GamesServicesIds::achievement_human_metronome, "HumanMetronome", "Human Metronome",
     "Hit every note of every song"},
    {GamesServicesIds::achievement_star_player, "StarPlayer", "Star Player",
     "Three stars on every song"},
    {GamesServicesIds::achievement_download_a_song, "FirstDownload", "First Download",
     "Download a song"},
    {GamesServicesIds::achievement_download_3_songs, "Collector", "Collector",
     "Download three songs"},
};
}  // namespace

GamesServicesClient::GamesServicesClient(std::filesystem::path dataFolder, std::string playerName,
                                         LogSink log)
    : m_dataFolder(std::move(dataFolder)),
      m_playerName(std::move(playerName)),
      m_log(std::move(log)) {
  // Seeding must come before Load: the store holds no titles or descriptions, and Read fills
  // progress into a copy of these entries.
  for (const Known& known : kKnownAchievements) {
    m_achievements[known.id] =
        Achievement{known.id, known.title, known.description, 0.0, false, {}};
  }
  Load();
}

GamesServicesClient::~GamesServicesClient() = default;

// The pointers are not owned and are only handed on when a Show method runs, so they must be valid
// then. A screen that is already open keeps the ones it was built with.
void GamesServicesClient::SetScreen(World* world, render::DrawRegistry* drawables,
                                    ui::EventSystem* events) {
  m_world = world;
  m_drawables = drawables;
  m_events = events;
}

std::string GamesServicesClient::Text(const std::string& key, const std::string& english) const {
  return m_localize ? m_localize(key, english) : english;
}

// The callback runs inside this call, after the new state is set, so IsAuthenticated() already
// agrees with it. Reports do not look at that state and are stored when signed out as well.
void GamesServicesClient::Authenticate(std::function<void(bool, const std::string&)> callback) {
  m_authenticated = !m_failSignIn;
  if (callback)
    callback(m_authenticated, m_authenticated ? "Signed in as " + m_playerName : "Sign-in failed");
}

void GamesServicesClient::ReportProgress(const std::string& achievementId, double percent,
                                         std::function<void(bool)> callback) {
  // operator[] adds a blank entry for an unknown id; the empty id field marks it as new, and the
  // id then doubles as its title.
  Achievement& entry = m_achievements[achievementId];
  if (entry.id.empty()) {
    entry.id = achievementId;
    entry.title = achievementId;
  }
  // A report cannot lower progress. With 40 stored, 25 leaves 40, while 250 is clamped to 100 and
  // unlocks the entry.
  entry.percent = std::max(entry.percent, std::clamp(percent, 0.0, 100.0));
  // Testing unlocked as well keeps the time of the first unlock when 100 is reported again.
  if (entry.percent >= 100.0 && !entry.unlocked) {
    entry.unlocked = true;
    entry.unlockedAt = UtcNow();
  }
  // When the save fails the maps still hold the change, so the next save that succeeds writes it
  // too.
  const bool saved = Save();
  if (callback) callback(saved);
}

void GamesServicesClient::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                      std::function<void(bool)> callback) {
  auto& scores = m_leaderboards[leaderboardId];
  auto mine = std::find_if(scores.begin(), scores.end(),
                           [this](const Score& s) { return s.playerName == m_playerName; });
  // One entry per player name on each board. With 500 stored, 450 or another 500 changes nothing
  // and 620 replaces both value and time, so the time tells when the best was first reached.
  if (mine == scores.end()) {
    scores.push_back(Score{m_playerName, score, UtcNow()});
  } else if (score > mine->value) {
    mine->value = score;
    mine->time = UtcNow();
  }
  const bool saved = Save();
  if (callback) callback(saved);
}

std::vector<GamesServicesClient::Achievement> GamesServicesClient::Achievements() const {
  std::vector<Achievement> list;
  for (const auto& [id, entry] : m_achievements) list.push_back(entry);
  return list;
}

std::vector<GamesServicesClient::Score> GamesServicesClient::LeaderboardScores(
    const std::string& leaderboardId) const {
  // find, unlike operator[], adds no empty board when an unknown id is asked for.
  auto it = m_leaderboards.find(leaderboardId);
  if (it == m_leaderboards.end()) return {};
  auto scores = it->second;
  // Sorts a copy, leaving the stored order alone; being stable, it keeps equal scores in that
  // stored order.
  std::stable_sort(scores.begin(), scores.end(),
                   [](const Score& a, const Score& b) { return a.value > b.value; });
  return scores;
}

void GamesServicesClient::ShowAchievementsUI() {
  using Row = GamesServicesScreen::Row;
  std::vector<Row> rows;
  for (const Known& known : kKnownAchievements) {
    // at() would throw for an absent id, but the constructor seeds each of these and Read only
    // adds to them.
    const Achievement& entry = m_achievements.at(known.id);
    // RockStar, for example, gives the keys AchievementRockStar and AchievementRockStarText.
    const std::string key = std::string("Achievement") + known.key;
    rows.push_back(Row{Text(key, entry.title),
                       Text(key + "Text", entry.description),
                       {},
                       entry.unlocked ? Row::Mark::Unlocked : Row::Mark::Locked,
                       0});
  }
  // The new screen is built before the assignment destroys the previous one, whose destructor
  // closes it.
  m_screen = std::make_unique<GamesServicesScreen>(
      m_world, m_drawables, m_events, GamesServicesScreen::Kind::Achievements,
      Text("Achievements", "Achievements"), std::move(rows), Text("Close", "Close"));
}

void GamesServicesClient::ShowLeaderboardUI() {
  using Row = GamesServicesScreen::Row;
  std::vector<Row> rows;
  int rank = 1;
  // Equal scores still get successive places: 900, 700, 700 are ranked 1, 2, 3.
  for (const Score& score : LeaderboardScores(GamesServicesIds::leaderboard_best_scores)) {
    rows.push_back(Row{score.playerName, {}, std::to_string(score.value), Row::Mark::None, rank++});
  }
  // With no mark, rank or value, this row is the kind AddRow centres and mutes as a note.
  if (rows.empty()) rows.push_back(Row{Text("NoScoresYet", "No scores yet"), {}, {}, {}, 0});
  m_screen = std::make_unique<GamesServicesScreen>(
      m_world, m_drawables, m_events, GamesServicesScreen::Kind::Leaderboard,
      Text("Leaderboard", "Best scores"), std::move(rows), Text("Close", "Close"));
}

bool GamesServicesClient::Save() {
  if (m_failReports) return false;
  if (m_dataFolder.empty()) return true;
  nlohmann::json json;
  json["player"] = m_playerName;
  // Both sections are written as objects even when empty, since Read rejects a store where either
  // is missing or null.
  json["achievements"] = nlohmann::json::object();
  for (const auto& [id, entry] : m_achievements) {
    // Entries without progress are left out; the known ones come back from the seeding at the next
    // start.
    if (entry.percent <= 0.0) continue;
    json["achievements"][id] = {
        {"percent", entry.percent}, {"unlocked", entry.unlocked}, {"unlockedAt", entry.unlockedAt}};
  }
  json["leaderboards"] = nlohmann::json::object();
  for (const auto& [id, scores] : m_leaderboards) {
    for (const Score& score : scores) {
      // The first push_back turns the null made by operator[] into an array, so a board without
      // scores gets no key.
      json["leaderboards"][id].push_back(
          {{"player", score.playerName}, {"score", score.value}, {"time", score.time}});
    }
  }
  try {
    std::filesystem::create_directories(m_dataFolder);
    // The replace handler swaps invalid UTF-8, say in a player name, for a replacement character;
    // the default handler would throw and fail the save.
    AtomicFile::Write(m_dataFolder / kStoreFile,
                      json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                      m_dataFolder / kBackupFile);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void GamesServicesClient::Load() {
  if (m_dataFolder.empty()) return;
  // The first file that reads whole ends the loop, so the backup is used when the main store is
  // missing or damaged. If neither can be read, the seeded achievements stay.
  for (const char* name : {kStoreFile, kBackupFile}) {
    const auto file = m_dataFolder / name;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    try {
      Read(file);
      return;
    } catch (const std::exception& error) {
      // Kept aside, never overwritten by the next write: the leaderboard and
      // achievements are the player's.
      const auto stamp =
          fmt::format("{:%Y%m%dT%H%M%SZ}",
                      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
      auto aside = file;
      aside += ".unreadable-" + stamp;
      // rename may replace an existing target, so a name already taken within the same second gets
      // -1, then -2, and so on.
      for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".unreadable-" + stamp + "-" + std::to_string(n);
      }
      std::filesystem::rename(file, aside, ec);
      if (m_log)
        m_log("Games services store " + file.string() + " unreadable (" + error.what() +
              "); kept as " + aside.string());
    }
  }
}

void GamesServicesClient::Read(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("not a regular file");
  const auto json = nlohmann::json::parse(AtomicFile::Read(file));
  if (!json.is_object()) throw std::runtime_error("not a JSON object");
  const auto& achievements = json.at("achievements");
  const auto& leaderboards = json.at("leaderboards");
  if (!achievements.is_object() || !leaderboards.is_object())
    throw std::runtime_error("achievements or leaderboards not objects");
  // Parsing works on a copy, so an exception halfway leaves the members untouched and Load can try
  // the backup from a clean start.
  auto readAchievements = m_achievements;
  for (const auto& [id, entry] : achievements.items()) {
    Achievement& a = readAchievements[id];
    if (a.id.empty()) {
      a.id = id;
      a.title = id;
    }
    // percent and unlocked are required and throw when absent or of the wrong type; only the
    // unlock time may be missing.
    a.percent = entry.at("percent").get<double>();
    a.unlocked = entry.at("unlocked").get<bool>();
    a.unlockedAt = entry.value("unlockedAt", std::string());
  }
  std::map<std::string, std::vector<Score>> readLeaderboards;
  for (const auto& [id, scores] : leaderboards.items()) {
    if (!scores.is_array()) throw std::runtime_error("leaderboard " + id + " is not a list");
    for (const auto& score : scores) {
      readLeaderboards[id].push_back(Score{score.value("player", std::string()),
                                           score.at("score").get<std::int64_t>(),
                                           score.value("time", std::string())});
    }
  }
  // Reached once the whole file has parsed, so the two maps change together.
  m_achievements = std::move(readAchievements);
  m_leaderboards = std::move(readLeaderboards);
}

}  // namespace sqg
