/*
 * Tests the save service through whole starts of the game: each GameStart opens the preferences
 * and the save over one folder, loads, and records what the service reports through its hooks. A
 * second GameStart over the same folder then shows what really reached the disk, as opposed to
 * what is only in memory. Tests prepare or damage prefs.json, its backup or the preference file
 * between starts to drive migration, repair and recovery. Adding coins, score or revenue saves by
 * itself, while changes made directly through Values() and added local songs need an explicit
 * Save.
 */
#include "framework/save/SaveData.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/ITagReader.hpp"
#include "engine/prefs/Preferences.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"
#include "tests/support/FullDisk.hpp"

namespace sqg {
namespace {

using testing::SaveTestFolder;

// The hour defaults to noon, and the calendar date is taken as UTC, so results do not depend on
// the machine's time zone.
DateTime At(int year, unsigned month, unsigned day, int hour = 12) {
  using namespace std::chrono;
  return time_point_cast<Ticks>(
      sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month),
                              std::chrono::day(day))) +
      hours(hour));
}

// One start of the game: preferences and save data over the same folder,
// with hooks that record what the service reported.
struct GameStart {
  // Loads before it returns, so a test sees the state after loading and any log lines, warnings or
  // toasts from it. The hooks capture this, so a GameStart must stay where it was built: a copied
  // or moved one would have hooks that still write to the old object.
  GameStart(const std::filesystem::path& folder, bool developmentBuild = true,
            DateTime now = At(2026, 3, 1))
      : preferences(folder) {
    SaveDataSettings settings;
    settings.dataFolder = folder;
    settings.developmentBuild = developmentBuild;
    settings.skinDefault = 2;
    settings.speedDefault = 0.25f;
    SaveDataServices services;
    services.preferences = &preferences;
    services.log = [this](const std::string& line) { logs.push_back(line); };
    services.warn = [this](const std::string& line) { warnings.push_back(line); };
    services.showToast = [this](const std::string& text) { toasts.push_back(text); };
    services.localize = [](const std::string& key) { return "[" + key + "]"; };
    services.applyEffects = [this](bool on) { effectsApplied.push_back(on); };
    services.reportCurrencyEarned = [this](int amount) {
      reports.push_back("earned " + std::to_string(amount));
    };
    services.reportCurrencySpent = [this](int amount) {
      reports.push_back("spent " + std::to_string(amount));
    };
    services.reportScore = [this](int amount) {
      reports.push_back("score " + std::to_string(amount));
    };
    services.clock = [this] { return clockNow; };
    // Has to be set before Load, which reads the clock to date a new record.
    clockNow = now;
    saveData = std::make_unique<SaveData>(settings, services);
    saveData->Load();
  }

  // Gives the live record, not a copy; a change made through it reaches the file only with the
  // next save.
  PlayerValues& Values() { return saveData->PlayerValues(); }

  Preferences preferences;
  DateTime clockNow;
  std::vector<std::string> logs, warnings, toasts, reports;
  std::vector<bool> effectsApplied;
  // Declared last so that it is destroyed first, while the preferences and the lists its hooks
  // point to still exist.
  std::unique_ptr<SaveData> saveData;
};

class SaveDataTest : public ::testing::Test {
 protected:
  SaveTestFolder folder;
};

TEST_F(SaveDataTest, FirstStartMakesANewRecordAndMigratesTheOldCount) {
  {
    // Plays the part of an earlier version that kept the count in the preferences; Save puts it on
    // disk, where the start below finds it.
    Preferences old(folder.Path());
    old.SetInt("SongsFinished", 17);
    old.Save();
  }
  GameStart start(folder.Path());
  auto& v = start.Values();
  EXPECT_TRUE(v.firstRun);
  EXPECT_EQ(v.songsFinished, 17);
  // The skin and the speed come from the settings that GameStart passes in, not from defaults of
  // the record.
  EXPECT_EQ(v.skynSelected, 2);
  EXPECT_FLOAT_EQ(v.speedSlider, 0.25f);
  EXPECT_TRUE(v.effectsEnabled && v.vibratorEnabled);
  EXPECT_EQ(v.FirstRunDate(), At(2026, 3, 1));
  EXPECT_EQ(v.LastRunDate(), At(2026, 3, 1));
  EXPECT_EQ(start.preferences.GetInt("SongsFinishedMigrated"), 1);
  // A fresh Preferences object reads the file again, so this fails if the marker was set in memory
  // only.
  EXPECT_EQ(Preferences(folder.Path()).GetInt("SongsFinishedMigrated"), 1)
      << "the marker is flushed to disk";
  EXPECT_EQ(start.effectsApplied, std::vector<bool>{true});
  EXPECT_EQ(start.logs.back(), "SaveData constructor");

  const auto stored = nlohmann::json::parse(folder.Read("prefs.json"));
  EXPECT_EQ(stored["songsFinished"], 17);
  EXPECT_TRUE(stored["firstRun"].get<bool>());
}

TEST_F(SaveDataTest, SecondStartReadsTheFileWithoutRewritingIt) {
  {
    GameStart first(folder.Path());
    first.Values().coins = 40;
    first.saveData->Save();
  }
  // The time is compared as well as the text, because rewriting identical bytes would leave the
  // text equal.
  const auto before = std::filesystem::last_write_time(folder.Path() / "prefs.json");
  const std::string text = folder.Read("prefs.json");

  GameStart second(folder.Path());
  // A new record is stored with firstRun true, and the file stays untouched here, so the flag has
  // to be cleared in memory while loading.
  EXPECT_FALSE(second.Values().firstRun);
  EXPECT_EQ(second.Values().coins, 40);
  EXPECT_EQ(folder.Read("prefs.json"), text);
  EXPECT_EQ(std::filesystem::last_write_time(folder.Path() / "prefs.json"), before);
}

TEST_F(SaveDataTest, NewRecordIsSavedAtOnceEvenWhenAlreadyMigrated) {
  {
    // With the marker already set, the 9 must be ignored. No migration then takes place that could
    // cause a save, so the file can only exist because a new record is saved for its own sake.
    Preferences old(folder.Path());
    old.SetInt("SongsFinishedMigrated", 1);
    old.SetInt("SongsFinished", 9);
    old.Save();
  }
  GameStart start(folder.Path());
  EXPECT_EQ(start.Values().songsFinished, 0) << "an already moved count is not taken again";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.json"));
}

// The move of the old count runs only when an earlier version left one: a
// returning player whose preference file went missing or was damaged keeps
// the record's count.
TEST_F(SaveDataTest, SongsFinishedIsOnlyMovedWhenAnOldCountIsLeft) {
  // The record always starts with 12, and the larger count wins: an old 3 leaves 12, an old 30
  // replaces it.
  const struct {
    const char* name;
    const char* preferences;  // null: no file
    int expected;
  } cases[] = {
      {"missing preferences", nullptr, 12},
      {"damaged preferences", "{\"SongsFinis", 12},
      {"preferences without the old count", R"({"GDPR_Accepted": 1})", 12},
      {"an old count below the record's", R"({"SongsFinished": 3})", 12},
      {"an old count above the record's", R"({"SongsFinished": 30})", 30},
  };
  for (const auto& c : cases) {
    // The case before may have left a preference file with the migrated marker in it, which would
    // stop this case's move.
    std::filesystem::remove(folder.Path() / "preferences.json");
    folder.Write("prefs.json", R"({"songsFinished": 12})");
    if (c.preferences != nullptr) folder.Write("preferences.json", c.preferences);
    GameStart start(folder.Path());
    EXPECT_EQ(start.Values().songsFinished, c.expected) << c.name;
    // A second start must neither move the count again nor lose it.
    EXPECT_EQ(GameStart(folder.Path()).Values().songsFinished, c.expected)
        << c.name << ", second start";
  }
}

TEST_F(SaveDataTest, KeysAreWrittenInRecordOrder) {
  GameStart start(folder.Path());
  // The ordered variant is needed because plain nlohmann::json sorts its keys, which would hide
  // the order in the file.
  const auto stored = nlohmann::ordered_json::parse(folder.Read("prefs.json"));
  std::vector<std::string> keys;
  for (const auto& item : stored.items()) keys.push_back(item.key());
  const std::vector<std::string> expected = {"legacyValuesRecovered",
                                             "coins",
                                             "score",
                                             "skynSelected",
                                             "effectsEnabled",
                                             "vibratorEnabled",
                                             "adsDisabled",
                                             "speedSlider",
                                             "difficultySelected",
                                             "classicModeDifficultySelected",
                                             "userAlreadyRated",
                                             "userAlreadyFollowInInstagram",
                                             "popupInstagramLastDateShowedTicks",
                                             "firstRunDateTicks",
                                             "lastRunDateTicks",
                                             "countToShowRatePopup",
                                             "localListInnited",
                                             "firstRun",
                                             "songsInfo",
                                             "lstLocalSongs",
                                             "playCounter",
                                             "songsFinished",
                                             "totalSessions",
                                             "todaySessions",
                                             "daysWithSessions",
                                             "adsMicroRevenue"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(stored["firstRunDateTicks"].get<std::int64_t>(), DateTicks::ToTicks(At(2026, 3, 1)));
  // At 864,000,000,000 ticks a day this is 739,675.5 days after the first day of year 1; the half
  // day is the noon that At uses by default.
  EXPECT_EQ(DateTicks::ToTicks(At(2026, 3, 1)), 639'079'632'000'000'000LL)
      << "ticks count from year 1";

  // 0.1f widened to double would print as 0.10000000149011612, so the float has to be written with
  // the fewest digits that read back to the same value.
  start.Values().speedSlider = 0.1f;
  start.saveData->Save();
  EXPECT_NE(folder.Read("prefs.json").find("\"speedSlider\": 0.1,"), std::string::npos)
      << "floats keep their short form";
}

TEST_F(SaveDataTest, UnknownKeysAreDroppedAndWrongTypesFallBackPerField) {
  // Every kind of mismatch in one file: text for a number, an object for a list, a fraction for an
  // integer, and a list entry that is no object. The revenue is too large for 32 bits, so it also
  // shows that the field is read at full width.
  folder.Write("prefs.json", R"({"coins":"lots","score":250,"oldFlag":true,"effectsEnabled":false,
    "speedSlider":0.75,"songsInfo":{"not":"a list"},"difficultySelected":1.5,
    "lstLocalSongs":[{"code":"a","path":"/m/a.mp3","duration":"long","name":"A"}, 7],
    "adsMicroRevenue":12345678901234})");
  GameStart start(folder.Path());
  auto& v = start.Values();
  EXPECT_EQ(v.coins, 0);
  EXPECT_EQ(v.score, 250);
  EXPECT_FALSE(v.effectsEnabled);
  EXPECT_FLOAT_EQ(v.speedSlider, 0.75f);
  EXPECT_FALSE(v.songsInfo.has_value());
  EXPECT_EQ(v.difficultySelected, 0);
  ASSERT_TRUE(v.lstLocalSongs.has_value());
  // The bare 7 is dropped from the list, while the song with a bad duration stays and loses only
  // that value.
  ASSERT_EQ(v.lstLocalSongs->size(), 1u);
  EXPECT_EQ(v.lstLocalSongs->front().name, "A");
  EXPECT_FLOAT_EQ(v.lstLocalSongs->front().duration, 0.0f);
  EXPECT_EQ(v.adsMicroRevenue, 12345678901234);
  EXPECT_EQ(start.effectsApplied, std::vector<bool>{false});

  // Loading alone leaves the unknown key in the file; it goes when the record is next written.
  start.saveData->Save();
  EXPECT_EQ(folder.Read("prefs.json").find("oldFlag"), std::string::npos);
}

// A stored choice the game indexes with turns into its default, with a log
// line, and the mended record is written back so the next start is clean.
TEST_F(SaveDataTest, OutOfRangeChoicesBecomeTheDefaultsAndAreSaved) {
  struct Case {
    const char* stored;
    int skin;
    int difficulty;
    float speed;
  };
  // Each field is judged by itself. Skin 3 and difficulty 1 are accepted, while 4, -1, 3 as a
  // difficulty and -2 are not; speeds of 1.5 and -0.1 fall outside as well. The replacements are
  // skin 2 and speed 0.25 from the settings, and difficulty 0.
  const Case cases[] = {
      {R"({"skynSelected":4,"difficultySelected":1,"speedSlider":0.75})", 2, 1, 0.75f},
      {R"({"skynSelected":-1,"difficultySelected":3,"speedSlider":1.5})", 2, 0, 0.25f},
      {R"({"skynSelected":3,"difficultySelected":-2,"speedSlider":-0.1})", 3, 0, 0.25f},
  };
  for (const Case& c : cases) {
    folder.Write("prefs.json", c.stored);
    {
      GameStart start(folder.Path());
      EXPECT_EQ(start.Values().skynSelected, c.skin) << c.stored;
      EXPECT_EQ(start.Values().difficultySelected, c.difficulty) << c.stored;
      EXPECT_FLOAT_EQ(start.Values().speedSlider, c.speed) << c.stored;
      EXPECT_TRUE(std::any_of(start.logs.begin(), start.logs.end(), [](const std::string& line) {
        return line.find("out of range") != std::string::npos;
      })) << c.stored;
    }
    GameStart again(folder.Path());
    EXPECT_EQ(again.Values().skynSelected, c.skin) << "mended on disk: " << c.stored;
    // Equal values would not prove the repair was saved, since a second repair gives the same
    // ones; the absence of the log line does.
    EXPECT_TRUE(std::none_of(again.logs.begin(), again.logs.end(), [](const std::string& line) {
      return line.find("out of range") != std::string::npos;
    }));
  }
}

TEST_F(SaveDataTest, CoinsScoreAndRevenueSaveAndReport) {
  GameStart start(folder.Path());
  int revenueEvents = 0;
  std::int64_t lastTotal = 0;
  // The expectations inside fit only the call with 1500 micros, so the calls with 0 and -5 must be
  // dropped before the event is raised.
  const Subscription adRevenueChangedWatch = start.saveData->OnAdRevenueChanged().Subscribe(
      [&](const std::string& currency, const std::string&, std::int64_t micros, std::int64_t total,
          const std::string& type) {
        ++revenueEvents;
        lastTotal = total;
        EXPECT_EQ(currency, "USD");
        EXPECT_EQ(micros, 1500);
        EXPECT_EQ(type, "banner");
      });
  start.saveData->AddCoins(100);
  start.saveData->SpendCoins(130);
  start.saveData->AddScore(900);
  start.saveData->AddAdRevenue("USD", "exact", 0, "banner");
  start.saveData->AddAdRevenue("USD", "exact", -5, "banner");
  EXPECT_EQ(revenueEvents, 0);
  start.saveData->AddAdRevenue("USD", "exact", 1500, "banner");
  // 100 earned less 130 spent.
  EXPECT_EQ(start.saveData->GetCoins(), -30) << "spending never checks the balance";
  EXPECT_EQ(start.saveData->GetScore(), 900);
  EXPECT_EQ(revenueEvents, 1);
  EXPECT_EQ(lastTotal, 1500);
  EXPECT_EQ(start.reports, (std::vector<std::string>{"earned 100", "spent 130", "score 900"}));

  // No test line called Save, so these values show that each of the calls above wrote the record.
  GameStart next(folder.Path());
  EXPECT_EQ(next.saveData->GetCoins(), -30);
  EXPECT_EQ(next.Values().adsMicroRevenue, 1500);
}

TEST_F(SaveDataTest, TrackInfoIsFoundIgnoringCaseAndKeepsItsUnlockFlag) {
  GameStart start(folder.Path());
  EXPECT_EQ(start.saveData->GetPersistedTrackInfo("Rock_01"), nullptr);
  SongInfo unlocked("Rock_01");
  unlocked.IsUnlocked(true);
  start.saveData->SaveTrackInfo(unlocked);

  // Differs from the stored song in letter case and has no unlock flag set. Saving it must merge
  // into the existing entry: the results are taken over, but the first spelling and the flag stay.
  SongInfo result("rock_01");
  result.score = {0, 5000, 0};
  result.stars = {0, 2, 0};
  result.hitrate = {0, 88.0f, 0};
  start.saveData->SaveTrackInfo(result);

  SongInfo* stored = start.saveData->GetPersistedTrackInfo("ROCK_01");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->code, "Rock_01");
  // Reads the field and not IsUnlocked(), which would be true from the results alone even if the
  // flag had been lost.
  EXPECT_TRUE(stored->isUnlocked);
  EXPECT_EQ(stored->TotalScore(), 5000);
  EXPECT_EQ(start.Values().songsInfo->size(), 1u);

  GameStart next(folder.Path());
  ASSERT_NE(next.saveData->GetPersistedTrackInfo("rock_01"), nullptr);
  EXPECT_EQ(next.saveData->GetPersistedTrackInfo("rock_01")->Stars()[1], 2);
}

TEST(SongInfoTest, AnyResultUnlocks) {
  SongInfo info("x");
  EXPECT_FALSE(info.HasData());
  EXPECT_FALSE(info.IsUnlocked());
  // One result in the last slot is enough; the flag itself is never set here.
  info.hitrate[2] = 0.5f;
  EXPECT_TRUE(info.HasData());
  EXPECT_TRUE(info.IsUnlocked());
}

TEST_F(SaveDataTest, LocalSongsMatchByPathOrTitle) {
  GameStart start(folder.Path());
  EXPECT_EQ(start.saveData->GetLocalSong("/music/a.mp3", ""), nullptr);
  start.saveData->AddLocalSong(LocalSongSaveData("/music/a.mp3", "Alpha", "Rock", 100.0f));
  start.saveData->AddLocalSong(LocalSongSaveData("/music/b.mp3", "Beta", "Pop", 90.0f));

  // Songs are found by exact path, or failing that by title. The title must match in letter case
  // too, so "alpha" finds nothing, unlike track codes, which ignore case.
  const struct {
    const char* path;
    const char* title;
    const char* expectedName;
  } cases[] = {
      {"/music/b.mp3", "", "Beta"},
      {"/elsewhere/b.mp3", "Alpha", "Alpha"},
      {"/elsewhere/b.mp3", "", nullptr},
      {"/elsewhere/b.mp3", "alpha", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " / " + c.title);
    const LocalSongSaveData* found = start.saveData->GetLocalSong(c.path, c.title);
    if (c.expectedName == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.expectedName);
    }
  }
  // The file may well exist, since loading writes a new record, so its content is searched and not
  // just its presence.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.json") &&
               folder.Read("prefs.json").find("Alpha") != std::string::npos)
      << "adding a local song does not save";
}

// File names are bytes: a Latin-1 folder or a damaged name is not UTF-8,
// which JSON text must be. The save still writes, in both stored forms, and
// the path comes back byte for byte.
TEST_F(SaveDataTest, LocalSongPathsThatAreNotUtf8SaveAndReadBackExactly) {
  // 0xe9 and 0xf6 are letters in Latin-1 but broken sequences here, and 0xff never occurs in
  // UTF-8.
  const std::string latin1 = "/music/caf\xe9/Bj\xf6rk \xff.mp3";
  for (const bool developmentBuild : {true, false}) {
    SCOPED_TRACE(developmentBuild ? "plain" : "enciphered");
    // A folder for each round keeps the second round from loading the file that the first one left
    // in the other form.
    SaveTestFolder data;
    {
      GameStart first(data.Path(), developmentBuild);
      first.saveData->AddLocalSong(LocalSongSaveData(latin1, "", "", 12.0f));
      first.saveData->Save();
      EXPECT_TRUE(first.toasts.empty());
    }
    GameStart second(data.Path(), developmentBuild);
    ASSERT_TRUE(second.Values().lstLocalSongs.has_value());
    ASSERT_EQ(second.Values().lstLocalSongs->size(), 1u);
    const LocalSongSaveData& song = second.Values().lstLocalSongs->front();
    EXPECT_EQ(song.path, latin1);
    // The name comes from the file name without its extension, and each bad byte becomes the three
    // bytes of U+FFFD. It is for display only; lookups go by the exact path.
    EXPECT_EQ(song.name, "Bj\xef\xbf\xbdrk \xef\xbf\xbd")
        << "the shown name has U+FFFD for bad bytes";
    EXPECT_NE(second.saveData->GetLocalSong(latin1, ""), nullptr);
  }
}

class FakeTagReader : public ITagReader {
 public:
  std::string title;
  // Makes the genre read throw, so that a read can fail after a title was available.
  bool failOnGenre = false;
  std::string Title(const std::string&) const override { return title; }
  std::string FirstGenre(const std::string&) const override {
    if (failOnGenre) throw std::runtime_error("corrupt tag");
    return "Metal";
  }
  float Duration(const std::string&) const override { return 215.5f; }
};

// Every file keeps a code (and so results) of its own: the readable code
// unless another file's song already has it in any letter case, then with a
// short hash of the path. Codes are stored, so they stay across starts; an
// earlier version's save with a shared code keeps it (and its results) for
// the first song.
TEST_F(SaveDataTest, EachLocalFileGetsACodeOfItsOwn) {
  {
    GameStart start(folder.Path());
    // Spaces become underscores in a code, so the first two paths share the readable code
    // "/music/my_song.mp3" and the second needs a hash. The third differs from the first only in
    // case, which also counts as taken.
    const struct {
      const char* path;
      bool readable;
    } cases[] = {{"/music/my song.mp3", true},
                 {"/music/my_song.mp3", false},
                 {"/music/My Song.mp3", false},
                 {"/music/other.mp3", true},
                 {"/music/my song.mp3", true}};  // the same file again: its own code
    std::set<std::string> codes;
    for (const auto& c : cases) {
      const std::string code =
          start.saveData->AddLocalSong(LocalSongSaveData(c.path, "", "", 60.0f)).code;
      // Built on its own, a song knows of no others and so always has the readable code to compare
      // with.
      const std::string readable = LocalSongSaveData(c.path, "", "", 60.0f).code;
      EXPECT_EQ(code == readable, c.readable) << c.path << " got " << code;
      EXPECT_EQ(code.rfind(readable, 0), 0u) << "keeps the readable part: " << code;
      codes.insert(code);
    }
    // Five calls but four files: adding the first path again returned the code it already had.
    EXPECT_EQ(codes.size(), 4u);
    start.saveData->Save();
  }
  GameStart again(folder.Path());
  const auto& songs = *again.Values().lstLocalSongs;
  EXPECT_EQ(songs[1].code, LocalSongSaveData::UniqueCode("/music/my_song.mp3"))
      << "stable across starts";

  // Two songs that share one code, with one set of results stored under it. The first song keeps
  // both, and the second gets a hashed code and starts without results.
  folder.Write("prefs.json",
               R"({"lstLocalSongs":[{"code":"/m/a_b.mp3","path":"/m/a b.mp3","name":"A"},
      {"code":"/m/a_b.mp3","path":"/m/a_b.mp3","name":"B"}],
    "songsInfo":[{"code":"/m/a_b.mp3","score":[70,0,0],"stars":[1,0,0],"hitrate":[50,0,0]}]})");
  GameStart old(folder.Path());
  const auto& oldSongs = *old.Values().lstLocalSongs;
  EXPECT_EQ(oldSongs[0].code, "/m/a_b.mp3");
  EXPECT_EQ(oldSongs[1].code, LocalSongSaveData::UniqueCode("/m/a_b.mp3"));
  ASSERT_NE(old.saveData->GetPersistedTrackInfo("/m/a_b.mp3"), nullptr);
  EXPECT_EQ(old.saveData->GetPersistedTrackInfo("/m/a_b.mp3")->score[0], 70)
      << "the old code keeps its results";
  EXPECT_EQ(old.saveData->GetPersistedTrackInfo(oldSongs[1].code), nullptr);
}

TEST(LocalSongSaveDataTest, NamesComeFromTagsOrThePath) {
  // This constructor splits the path at "%2F" as well and drops the extension for the name. The
  // code is made from the whole path and only swaps the space for an underscore.
  const LocalSongSaveData blank("/sdcard%2FMusic%2FMy Song.mp3", "  ", "Pop", 10.0f);
  EXPECT_EQ(blank.name, "My Song");
  EXPECT_EQ(blank.code, "/sdcard%2FMusic%2FMy_Song.mp3");

  FakeTagReader tags;
  const LocalSongSaveData untitled("/sdcard%2FMusic%2FTrack.MP3", tags);
  EXPECT_EQ(untitled.name, "sdcard%2FMusic%2FTrack") << "only \"/\" separates folders here";
  EXPECT_EQ(untitled.style, "Metal");
  EXPECT_FLOAT_EQ(untitled.duration, 215.5f);

  tags.title = "Real Title";
  tags.failOnGenre = true;
  // The genre fails although a title is set, and "Real Title" must not survive: name and style
  // fall back together instead of mixing tag values with defaults.
  const LocalSongSaveData broken("/m/x y.mp3", tags);
  EXPECT_EQ(broken.name, "/m/x y.mp3") << "a failed read names the song by its path";
  EXPECT_EQ(broken.code, "/m/x_y.mp3");
  EXPECT_EQ(broken.style, "");
}

TEST_F(SaveDataTest, AnInputOutputErrorShowsTheDiskFullToastAndKeepsTheRecord) {
  folder.Write("blocker", "a file where the data folder should be");
  // The data folder would lie beneath a regular file, so it cannot be created and every save
  // fails. Saving the new record during Load gives the first toast, and AddCoins gives the second.
  GameStart start(folder.Path() / "blocker" / "data");
  EXPECT_EQ(start.toasts, std::vector<std::string>{"[DiskFull]"});
  start.saveData->AddCoins(5);
  EXPECT_EQ(start.toasts.size(), 2u);
  EXPECT_EQ(start.saveData->GetCoins(), 5);
}

TEST_F(SaveDataTest, AFullDiskKeepsTheLastGoodFileAndTheNextSaveCatchesUp) {
  GameStart start(folder.Path(), false);
  start.saveData->AddCoins(280);
  {
    // Writes fail only inside this scope, so memory goes to 300 coins while the file stays at 280.
    test::ScopedFullDisk full;
    start.saveData->AddCoins(20);
  }
  EXPECT_EQ(start.toasts, std::vector<std::string>{"[DiskFull]"});
  EXPECT_EQ(GameStart(folder.Path(), false).saveData->GetCoins(), 280)
      << "the last good save is intact";
  // Any later save writes the whole record, so adding score also brings the missing 20 coins to
  // disk.
  start.saveData->AddScore(1);
  EXPECT_EQ(GameStart(folder.Path(), false).saveData->GetCoins(), 300);
}

TEST_F(SaveDataTest, ReleaseBuildsStoreTheEncipheredForm) {
  {
    GameStart first(folder.Path(), false);
    first.saveData->AddCoins(77);
  }
  const std::string stored = folder.Read("prefs.json");
  EXPECT_EQ(stored.find("coins"), std::string::npos);
  GameStart second(folder.Path(), false);
  EXPECT_EQ(second.saveData->GetCoins(), 77);
  // The same file is opened again with the other build setting, so reading has to recognise the
  // form by content and not by the setting.
  GameStart development(folder.Path(), true);
  EXPECT_EQ(development.saveData->GetCoins(), 77)
      << "a development build still reads an enciphered file";
}

// A JSON object that holds none of the record's fields is not a save: taken
// as one it started a new record whose next save replaced the good backup.
TEST_F(SaveDataTest, AnObjectWithoutTheRecordsFieldsIsDamageAndTheBackupServes) {
  // The second text has keys that resemble the record's, but "SongsFinished" differs from
  // "songsFinished" in its first letter and so does not count as a field.
  for (const char* stored : {"{}", R"({"SongsFinished": 3, "GDPR_Accepted": "yes"})"}) {
    SCOPED_TRACE(stored);
    SaveTestFolder data;
    {
      // Each save keeps the one before as the backup: after these two calls the file has 280 coins
      // and the backup 200.
      GameStart first(data.Path());
      first.saveData->AddCoins(200);
      first.saveData->AddCoins(80);
    }
    data.Write("prefs.json", stored);  // the backup holds the save before: 200 coins
    GameStart second(data.Path());
    EXPECT_EQ(second.saveData->GetCoins(), 200);
    // A record restored from the backup belongs to a returning player, so it must not be treated
    // as a first run.
    EXPECT_FALSE(second.Values().firstRun);
    EXPECT_EQ(data.CountStartingWith("prefs.json.unreadable-"), 1);
    ASSERT_EQ(second.warnings.size(), 1u) << "damage is a warning";
    EXPECT_NE(second.warnings[0].find("none of the record's fields"), std::string::npos)
        << second.warnings[0];
    second.saveData->AddCoins(1);
    EXPECT_EQ(GameStart(data.Path()).saveData->GetCoins(), 201);
    // 201 went into the main file while the backup still has 200; had the damaged file been
    // rotated into it, the last good copy would be gone.
    EXPECT_NE(data.Read("prefs.json.bak").find("\"coins\": 200"), std::string::npos)
        << "the backup was not emptied";
  }
}

TEST_F(SaveDataTest, ADamagedFileFallsBackToTheBackupAndIsKeptAside) {
  {
    // Leaves 30 coins in the file and 10 in the backup, so the 10 found below can only come from
    // the backup.
    GameStart first(folder.Path());
    first.saveData->AddCoins(10);
    first.saveData->AddCoins(20);
  }
  // The backup holds the save before the last one.
  folder.Write("prefs.json", "{\"coins\": 30, trunc");
  GameStart second(folder.Path());
  EXPECT_EQ(second.saveData->GetCoins(), 10);
  EXPECT_FALSE(second.Values().firstRun);
  EXPECT_EQ(folder.CountStartingWith("prefs.json.unreadable-"), 1);
  EXPECT_NE(
      std::find_if(second.warnings.begin(), second.warnings.end(),
                   [](const std::string& l) { return l.find("unreadable") != std::string::npos; }),
      second.warnings.end())
      << "damage to the save is a warning";

  // Both damaged: a new record, and both bad files kept.
  folder.Write("prefs.json", "garbage");
  folder.Write("prefs.json.bak", "more garbage");
  GameStart third(folder.Path());
  EXPECT_TRUE(third.Values().firstRun);
  // One file was set aside by the second start, and this start adds two: the bad save and the bad
  // backup, which is kept under the same name prefix.
  EXPECT_EQ(folder.CountStartingWith("prefs.json.unreadable-"), 3);
}

}  // namespace
}  // namespace sqg
