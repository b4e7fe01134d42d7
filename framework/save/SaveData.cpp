#include "framework/save/SaveData.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/render/SkinLibrary.hpp"

#include "engine/prefs/Preferences.hpp"

namespace sqg {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

SaveData::SaveData(SaveDataSettings settings, SaveDataServices services)
    : m_settings(std::move(settings)),
      m_services(std::move(services)),
      m_file(m_settings.dataFolder, m_settings.passPhrase, m_settings.developmentBuild,
             m_services.warn ? m_services.warn : m_services.log) {}

void SaveData::Construct(Preferences* preferences) {
  if (m_services.preferences == nullptr) m_services.preferences = preferences;
  Load();
}

void SaveData::Load() {
  auto loaded = m_file.Load();
  const bool isNew = !loaded.has_value();
  bool repaired = false;
  if (loaded) {
    m_playerValues = std::move(*loaded);
    m_playerValues.firstRun = false;
    repaired = CheckStoredChoices();
  } else {
    m_playerValues = MakeNewRecord();
  }

  // Only a count an earlier version left behind is moved: a preference file
  // that is missing or was damaged has none, and the record keeps its own.
  Preferences* preferences = m_services.preferences;
  const bool oldCountLeft = preferences != nullptr &&
                            preferences->GetInt(kSongsFinishedMigratedKey, 0) == 0 &&
                            preferences->HasKey(kSongsFinishedKey);
  if (oldCountLeft) {
    MigrateSongsFinished();
  } else if (isNew || repaired) {
    // An existing file is not rewritten just for being loaded.
    Save();
  }

  if (m_services.applyEffects) m_services.applyEffects(m_playerValues.effectsEnabled);
  Report("SaveData constructor");
}

sqg::PlayerValues SaveData::MakeNewRecord() const {
  sqg::PlayerValues values;
  values.effectsEnabled = true;
  values.vibratorEnabled = true;
  values.skynSelected = m_settings.skinDefault;
  values.speedSlider = m_settings.speedDefault;
  values.DifficultySelected(0);
  values.firstRun = true;
  const DateTime now = m_services.clock();
  values.FirstRunDate(now);
  values.LastRunDate(now);
  return values;
}

// The choices the game indexes with: a value out of range (a hand-edited or
// damaged file, a skin removed since) would fail every play, so it turns into
// the default here, once, with a log line, and the mended record is saved.
bool SaveData::CheckStoredChoices() {
  const int skins = static_cast<int>(render::SkinLibrary::kNames.size());
  const int skinDefault =
      m_settings.skinDefault >= 0 && m_settings.skinDefault < skins ? m_settings.skinDefault : 0;
  const float speedDefault = std::isfinite(m_settings.speedDefault)
                                 ? std::clamp(m_settings.speedDefault, 0.0F, 1.0F)
                                 : 0.5F;
  bool repaired = false;
  auto repair = [&](const char* key, const std::string& stored, const std::string& used) {
    Report(fmt::format("Saved {} {} is out of range; using {}", key, stored, used));
    repaired = true;
  };
  sqg::PlayerValues& v = m_playerValues;
  if (v.skynSelected < 0 || v.skynSelected >= skins) {
    repair("skynSelected", std::to_string(v.skynSelected), std::to_string(skinDefault));
    v.skynSelected = skinDefault;
  }
  if (v.difficultySelected < 0 || v.difficultySelected >= SongInfo::kDifficulties) {
    repair("difficultySelected", std::to_string(v.difficultySelected), "0");
    v.DifficultySelected(0);
  }
  if (!std::isfinite(v.speedSlider) || v.speedSlider < 0.0F || v.speedSlider > 1.0F) {
    repair("speedSlider", fmt::format("{}", v.speedSlider), fmt::format("{}", speedDefault));
    v.speedSlider = speedDefault;
  }
  if (v.MakeLocalCodesUnique()) {
    Report("Local songs sharing a code were given codes of their own");
    repaired = true;
  }
  return repaired;
}

// Earlier versions kept the songs-finished count as a preference; it moves
// into the record once. The record of such a version holds no count of its
// own, and a count is never lowered by the move.
void SaveData::MigrateSongsFinished() {
  Preferences& preferences = *m_services.preferences;
  m_playerValues.songsFinished =
      std::max(m_playerValues.songsFinished, preferences.GetInt(kSongsFinishedKey, 0));
  preferences.SetInt(kSongsFinishedMigratedKey, 1);
  try {
    preferences.Save();
  } catch (const std::filesystem::filesystem_error& error) {
    Report(std::string("Preferences not saved: ") + error.what());
  }
  Save();
}

void SaveData::AddNewSession() {
  if (m_sessionCounted) return;
  Report("New session counted");
  m_sessionCounted = true;
  m_playerValues.totalSessions += 1;

  const DateTime now = m_services.clock();
  const TimeSpan elapsed =
      DateTicks::DatePart(now) - DateTicks::DatePart(m_playerValues.LastRunDate());
  if (m_services.sessionCounted) m_services.sessionCounted(elapsed);
  // A day change in either direction (a clock set back too) starts a new day.
  if (DateTicks::WholeDays(elapsed) != 0) {
    m_playerValues.todaySessions = 1;
    m_playerValues.daysWithSessions += 1;
  } else {
    m_playerValues.todaySessions += 1;
  }
  m_playerValues.LastRunDate(now);
  Save();
}

LocalSongSaveData SaveData::AddLocalSong(const LocalSongSaveData& song) {
  return m_playerValues.AddLocalSong(song);
}

LocalSongSaveData* SaveData::GetLocalSong(const std::string& path, const std::string& title) {
  if (!m_playerValues.lstLocalSongs) return nullptr;
  Report("GetLocalSong params path: " + path + " title: " + title);
  auto& songs = *m_playerValues.lstLocalSongs;
  for (const auto& song : songs)
    Report("Songs: song.path: " + song.path + " song.name: " + song.name);
  const auto it = std::find_if(songs.begin(), songs.end(), [&](const LocalSongSaveData& song) {
    return song.path == path || (!title.empty() && song.name == title);
  });
  return it == songs.end() ? nullptr : &*it;
}

void SaveData::Save() {
  try {
    m_file.Write(m_playerValues);
  } catch (const std::exception& error) {
    // A full disk, a folder in the way, a record that cannot be written:
    // the record stays in memory and the next save writes it again.
    const std::string line = std::string("Save failed: ") + error.what();
    if (m_services.warn) {
      m_services.warn(line);
    } else {
      Report(line);
    }
    if (m_services.showToast) {
      m_services.showToast(m_services.localize ? m_services.localize(kDiskFullKey) : kDiskFullKey);
    }
  }
}

void SaveData::AddCoins(int amount) {
  m_playerValues.coins += amount;
  if (m_services.reportCurrencyEarned) m_services.reportCurrencyEarned(amount);
  Save();
}

void SaveData::SpendCoins(int amount) {
  m_playerValues.coins -= amount;
  if (m_services.reportCurrencySpent) m_services.reportCurrencySpent(amount);
  Save();
}

void SaveData::AddScore(int score) {
  m_playerValues.score += score;
  if (m_services.reportScore) m_services.reportScore(score);
  Save();
}

void SaveData::SaveTrackInfo(const SongInfo& songInfo) {
  if (SongInfo* stored = GetPersistedTrackInfo(songInfo.code)) {
    stored->score = songInfo.score;
    stored->stars = songInfo.stars;
    stored->hitrate = songInfo.hitrate;
  } else {
    if (!m_playerValues.songsInfo) m_playerValues.songsInfo.emplace();
    m_playerValues.songsInfo->push_back(songInfo);
  }
  Save();
}

SongInfo* SaveData::GetPersistedTrackInfo(const std::string& songCode) {
  if (!m_playerValues.songsInfo) return nullptr;
  auto& songs = *m_playerValues.songsInfo;
  const auto it = std::find_if(songs.begin(), songs.end(), [&](const SongInfo& info) {
    return SameIgnoringCase(info.code, songCode);
  });
  return it == songs.end() ? nullptr : &*it;
}

void SaveData::AddAdRevenue(const std::string& currency, const std::string& precision,
                            std::int64_t microUnits, const std::string& adType) {
  if (microUnits <= 0) return;
  m_playerValues.adsMicroRevenue += microUnits;
  m_onAdRevenueChanged.Raise(currency, precision, microUnits, m_playerValues.adsMicroRevenue,
                             adType);
  Save();
}

void SaveData::Report(const std::string& message) const {
  if (m_services.log) m_services.log(message);
}

}  // namespace sqg
