/*
 * Connects the game's progress to a games-services client: sign-in at start-up, achievements
 * worked out from the saved song records, and the leaderboard score. ConstructServices settles
 * which client is used and has to run before any report or screen; Initialize calls it if that has
 * not happened, then signs in and marks the component loaded. Reports answer through callbacks
 * that hold this object's pointer and meet in OnReportAnswered, which speaks up on failure alone.
 */
#include "services/games_services/GamesServicesManager.hpp"

#include <algorithm>
#include <exception>
#include <type_traits>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "services/games_services/GamesServicesIds.hpp"
#include "services/games_services/sdk/GamesServicesClient.hpp"
#include "songs/catalogue/ISongDataBase.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

GamesServicesManager::GamesServicesManager() = default;
GamesServicesManager::~GamesServicesManager() = default;

void GamesServicesManager::Construct(AsyncManager& asyncManager) {
  m_asyncManager = &asyncManager;
  AddMeToTheManager(asyncManager);
}

void GamesServicesManager::ConstructServices(IAnalyticsManager* analyticsManager,
                                             ISongDataBase* songsDB, Paths* paths,
                                             GamesServicesClient* client, World* world,
                                             render::DrawRegistry* drawables,
                                             ui::EventSystem* events) {
  m_analyticsManager = analyticsManager;
  m_songsDB = songsDB;
  m_client = client;
  if (m_client == nullptr) {
    std::filesystem::path folder;
    try {
      if (paths != nullptr) folder = paths->PersistentDataPath();
    } catch (const std::exception&) {
      // Without a data folder the store lives in memory for this run.
    }
    GamesServicesClient::LogSink log;
    if (world != nullptr) log = [world](const std::string& line) { world->GetLog().Warning(line); };
    m_ownClient = std::make_unique<GamesServicesClient>(folder, "Player", std::move(log));
    // m_client is what the other methods use, whoever owns the client; m_ownClient is set just for
    // the one made here. A client passed in keeps the screen setup it came with.
    m_client = m_ownClient.get();
    m_client->SetScreen(world, drawables, events);
  }
  // Its screens speak the player's language.
  m_client->SetLocalize(
      [localization = m_localizationManager](const std::string& key, const std::string& english) {
        // The lambda holds the localization pointer as it was when ConstructServices ran, so that
        // pointer must be set earlier; a later change would not reach the client.
        return localization->GetLocalizedValue(key, english);
      });
}

void GamesServicesManager::AddMeToTheManager(IAsyncManager& asyncManager) {
  asyncManager.AddAsyncComponent(*this);
}

void GamesServicesManager::Initialize() {
  // The analytics manager and song database are passed back in because ConstructServices
  // overwrites both members; null here would lose them.
  if (m_client == nullptr)
    ConstructServices(m_analyticsManager, m_songsDB, nullptr, nullptr, nullptr, nullptr, nullptr);
  Login([this](bool success, const std::string&) {
    // Set before the event, so a listener that asks IsLoaded gets true. A refused sign-in counts
    // as loaded too, so start-up does not hang on it. The sign-in result follows last: during
    // OnLoaded, LoggedIn() still gives the old value.
    m_isLoaded = true;
    m_onLoaded.Raise(*this);
    SetLoggedIn(success);
  });
}

void GamesServicesManager::SetLoggedIn(bool result) {
  // Stored before the event, so listeners can rely on LoggedIn() as well as on the argument.
  m_loggedIn = result;
  m_onLoggedIn.Raise(result);
}

void GamesServicesManager::Login() {
  Login([this](bool success, const std::string&) { SetLoggedIn(success); });
}

void GamesServicesManager::Login(std::function<void(bool, const std::string&)> callback) {
  if (m_loggedIn) {
    m_onLoggedIn.Raise(true);
    return;
  }
  m_client->Authenticate(std::move(callback));
}

// Success passes silently. A failure shows the translated message through the toast sink, or
// through the native bridge when no sink is set.
void GamesServicesManager::OnReportAnswered(bool success) {
  if (success) return;
  const std::string message = Localized("TryAgainLater", kTryAgainLater);
  if (m_toast) {
    m_toast(message);
  } else {
    m_nativeBridge->ShowToast(message);
  }
}

void GamesServicesManager::UnlockAchievement(const std::string& achievementId) {
  // Logged before the report and whatever its outcome. This class keeps no record of what is
  // unlocked, so a repeated call logs and reports again.
  if (m_analyticsManager != nullptr) m_analyticsManager->LogUnlockAchievement(achievementId);
  m_client->ReportProgress(achievementId, 100.0,
                           [this](bool success) { OnReportAnswered(success); });
}

void GamesServicesManager::UnlockRookie() {
  UnlockAchievement(GamesServicesIds::achievement_rookie);
}
void GamesServicesManager::UnlockStreetMusician() {
  UnlockAchievement(GamesServicesIds::achievement_street_musician);
}
void GamesServicesManager::UnlockRockStar() {
  UnlockAchievement(GamesServicesIds::achievement_rock_star);
}
void GamesServicesManager::UnlockHumanMetronome() {
  UnlockAchievement(GamesServicesIds::achievement_human_metronome);
}
void GamesServicesManager::UnlockStarPlayer() {
  UnlockAchievement(GamesServicesIds::achievement_star_player);
}

// An achievement is earned when the number of song records that meet its rule equals the number of
// tracks in the database. With 10 tracks, 10 records with a score above 0 at index 0 unlock Rookie
// and 9 do not. The rules are tested separately, so one call can unlock several.
void GamesServicesManager::CheckAchievements() {
  if (!m_saveData->PlayerValues().songsInfo) return;
  const auto& songs = *m_saveData->PlayerValues().songsInfo;
  const std::size_t tracks = m_songsDB != nullptr ? m_songsDB->Tracks().size() : 0;
  // With no tracks known every count would match: nothing can be earned.
  if (tracks == 0) return;

  auto at = [](const auto& values, std::size_t i) {
    // An index past the end gives the element type's zero, so a record with a short or empty list
    // fails the rule instead of being read out of bounds.
    return i < values.size() ? values[i] : std::decay_t<decltype(values[0])>{};
  };
  auto count = [&songs](auto rule) {
    return static_cast<std::size_t>(std::count_if(songs.begin(), songs.end(), rule));
  };
  const auto scoreAt = [&at](std::size_t d) {
    // d is copied because the returned rule outlives the call that made it; at is a local of the
    // whole method, so a reference to it holds.
    return [&at, d](const SongInfo& s) { return at(s.score, d) > 0; };
  };
  if (count(scoreAt(0)) == tracks) UnlockRookie();
  if (count(scoreAt(1)) == tracks) UnlockStreetMusician();
  if (count(scoreAt(2)) == tracks) UnlockRockStar();
  // One full hit rate per song is enough, and its index may differ from song to song: rates of 40,
  // 100 and 0 count.
  if (count([&at](const SongInfo& s) {
        return at(s.hitrate, 0) >= 100.0f || at(s.hitrate, 1) >= 100.0f ||
               at(s.hitrate, 2) >= 100.0f;
      }) == tracks) {
    UnlockHumanMetronome();
  }
  // The same pattern with stars: 1, 3 and 0 count, while 2, 2 and 2 do not.
  if (count([&at](const SongInfo& s) {
        return at(s.stars, 0) == 3 || at(s.stars, 1) == 3 || at(s.stars, 2) == 3;
      }) == tracks) {
    UnlockStarPlayer();
  }
}

void GamesServicesManager::SendScoreToLeaderboard() {
  // Read from the save data at the moment of the call, so the score has to be stored there before
  // this runs.
  const int score = m_saveData->GetScore();
  m_client->ReportScore(score, GamesServicesIds::leaderboard_best_scores,
                        [this](bool success) { OnReportAnswered(success); });
}

void GamesServicesManager::ShowAchievements() {
  m_client->ShowAchievementsUI();
}

void GamesServicesManager::ShowLeaderboard() {
  m_client->ShowLeaderboardUI();
}

}  // namespace sqg
