#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/save/DateTicks.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/SaveFile.hpp"
#include "framework/wiring/BaseObject.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

class Preferences;

// Settings of the save-data service.
struct SaveDataSettings {
  // The pass phrase of files written by earlier versions; changing it makes
  // existing saves unreadable.
  static constexpr const char* kDefaultPassPhrase = "qwPmtRzvBnaXcoeLyuGdWsiTfH";

  std::filesystem::path dataFolder;
  std::string passPhrase = kDefaultPassPhrase;
  // Plain indented JSON when true, enciphered otherwise.
  bool developmentBuild = build::kDevelopmentBuild;
  int skinDefault = 0;
  float speedDefault = 0.5f;
};

// What the service needs from the rest of the game. Every hook may be left
// empty (tools, tests); the preference store is optional too.
struct SaveDataServices {
  Preferences* preferences = nullptr;
  // Told, when the run is counted as a session, the time since the calendar
  // day of the previous run (the run's session data keeps it).
  std::function<void(TimeSpan)> sessionCounted;
  std::function<void(const std::string&)> log;
  // Problems: a damaged save kept aside, a save that failed. Empty: `log`.
  std::function<void(const std::string&)> warn;
  // Shows a short device toast.
  std::function<void(const std::string&)> showToast;
  // The localized text of a key.
  std::function<std::string(const std::string&)> localize;
  // Turns visual effects on or off in the graphics settings.
  std::function<void(bool)> applyEffects;
  std::function<void(int)> reportCurrencyEarned;
  std::function<void(int)> reportCurrencySpent;
  std::function<void(int)> reportScore;
  UtcClock clock = DateTicks::UtcNow;
};

// The save-data service: holds the one PlayerValues record for the run,
// loads it once, and writes it whenever it changes. The framework installer
// makes it with its settings, binds it as ISaveData and queues it for
// injection; the injection loads the file.
class SaveData final : public BaseObject, public ISaveData {
 public:
  static constexpr const char* kSongsFinishedKey = "SongsFinished";
  static constexpr const char* kSongsFinishedMigratedKey = "SongsFinishedMigrated";
  static constexpr const char* kDiskFullKey = "DiskFull";

  SaveData(SaveDataSettings settings, SaveDataServices services);

  // Runs after the shared services are in place: takes the preference store
  // when none was given, then loads.
  void Construct(Preferences* preferences);
  using Injections = di::Inject<&BaseObject::Construct, &SaveData::Construct>;

  // Loads the file (or makes a new record), moves the old songs-finished
  // count into the record once, and applies the effects setting. Called once,
  // when the service is injected; a damaged file never stops it.
  void Load();

  sqg::PlayerValues& PlayerValues() override { return m_playerValues; }
  void AddNewSession() override;
  LocalSongSaveData AddLocalSong(const LocalSongSaveData& song) override;
  LocalSongSaveData* GetLocalSong(const std::string& path, const std::string& title) override;
  void Save() override;
  void AddCoins(int amount) override;
  void SpendCoins(int amount) override;
  void AddScore(int score) override;
  int GetCoins() const override { return m_playerValues.coins; }
  int GetScore() const override { return m_playerValues.score; }
  void SaveTrackInfo(const SongInfo& songInfo) override;
  SongInfo* GetPersistedTrackInfo(const std::string& songCode) override;
  void AddAdRevenue(const std::string& currency, const std::string& precision,
                    std::int64_t microUnits, const std::string& adType) override;
  AdRevenueEvent& OnAdRevenueChanged() override { return m_onAdRevenueChanged; }

  const std::filesystem::path& FilePath() const { return m_file.Path(); }

 private:
  sqg::PlayerValues MakeNewRecord() const;
  // True when a stored choice was out of range and has been reset.
  bool CheckStoredChoices();
  void MigrateSongsFinished();
  void Report(const std::string& message) const;

  SaveDataSettings m_settings;
  SaveDataServices m_services;
  SaveFile m_file;
  sqg::PlayerValues m_playerValues;
  Signal<const std::string&, const std::string&, std::int64_t, std::int64_t, const std::string&>
      m_onAdRevenueChanged;
  bool m_sessionCounted = false;
};

}  // namespace sqg
