/*
 * Follows MP3 files from a search answer or a picked file into the song list, the save data and
 * the playlist. The fixture wires one song database to fake save data and a fake tag reader. Tests
 * then add a scripted bridge, a playlist over the same database, and a search, picker or button
 * component. Some tests call the database directly and read its tracks, while others step the
 * headless world until an outcome arrives. Database and playlist share one save object, so its
 * save counter covers the whole chain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/local/MP3FileHandlerComponent.hpp"
#include "songs/local/MP3FilePicker.hpp"
#include "songs/local/MP3FileSearch.hpp"
#include "songs/local/Mp3Filter.hpp"
#include "songs/native/EditorNativeBridge.hpp"
#include "tests/songs/local/LocalSongFakes.hpp"

namespace sqg {
namespace {

using ::testing::ElementsAre;

// A development bridge whose search answer and file dialog the test sets.
class ScriptedBridge final : public EditorNativeBridge {
 public:
  ScriptedBridge(World& world, const std::filesystem::path& data)
      : EditorNativeBridge(world, data) {}
  std::vector<std::string> GetMp3Files() override {
    // Setting failSearch takes the error path without needing a broken folder on disk.
    if (failSearch) throw std::runtime_error("search failed");
    return answer;
  }
  void ShowFileDialog(FileSelectedCallback onFileSelected) override {
    // Kept instead of answered, so a test decides when the answer comes, even after the picker
    // that asked has been destroyed.
    pending = std::move(onFileSelected);
  }

  // One empty path is how a bridge says that nothing was found.
  std::vector<std::string> answer{""};
  bool failSearch = false;
  FileSelectedCallback pending;
};

// Counts accepted button presses through PlaySoundButton; the other sounds do nothing and leave
// the counter alone.
class CountingSfx final : public ISoundFxController {
 public:
  void PlaySoundButtonPlay() override {}
  void PlaySoundButton() override { ++buttons; }
  void PlaySoundToggle() override {}
  void PlaySoundChangeDifficulty() override {}
  void PlaySoundChangeTrack() override {}
  void PlayMusicMenu() override {}
  void StopMusicMenu() override {}
  void PlayGameSfxOneShot(AudioClipPtr) override {}
  int buttons = 0;
};

// Returns the names in list order, so ElementsAre checks order as well as content.
std::vector<std::string> Names(const LocalSongDataBase& db) {
  std::vector<std::string> names;
  for (const auto& track : db.Tracks()) names.push_back(track.trackData.TrackName);
  return names;
}

// Members are destroyed in reverse order, so the world declared first outlives the database, tags
// and save data. TearDown shuts it down while all of them are still alive.
class LocalSongsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.GetLog().SetQuiet(true);
    db.Construct(save, &tags, world);
    // The lengths sit around the ten second limit, which is strict: 9.0 and 10.0 are dropped, 10.5
    // stays. The entry without a title must fall back to its file name, and the voice message is
    // long enough that only its path can rule it out.
    tags.tags = {{"/m/nine.mp3", {"Nine", "", 9.0f}},
                 {"/m/ten.mp3", {"Ten", "", 10.0f}},
                 {"/m/long.mp3", {"Long", "Rock", 10.5f}},
                 {"/m/other.mp3", {"", "Pop", 200.0f}},
                 {"/m/WhatsApp Audio/voice.mp3", {"Voice", "", 60.0f}}};
  }
  void TearDown() override { world.Shutdown(); }

  // Gives worker threads real time: 1000 frames with a pause of at least 500 microseconds each is
  // half a second or more. The condition is evaluated once more after the loop, so it must bear
  // being called again after it has held.
  template <class F>
  bool StepUntil(F done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // Creates the scene before the object that goes into it, and keeps the component so that later
  // calls in a test get the same one.
  AsyncProcessor& Runner() {
    if (runner == nullptr) {
      world.Scenes().CreateScene("Main");
      runner = &world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
    }
    return *runner;
  }

  World world{std::make_unique<HeadlessPlatform>(60.0)};
  test::ScratchDir data;
  test::LocalSaveData save;
  test::FakeTagReader tags;
  LocalSongDataBase db;
  // Not owned: the component belongs to its game object in the world.
  AsyncProcessor* runner = nullptr;
};

// The chat match ignores case and looks anywhere in the path, so both "WHATSAPP" and "mywhatsapp"
// go. The temporary match needs "temp.mp3" at the end: "mytemp.mp3" goes but "tempo.mp3" stays.
// Survivors keep their order, and the second "/a.mp3" is dropped.
TEST(Mp3FilterTest, DropsEmptyChatAndTemporaryPathsAndRepeats) {
  EXPECT_THAT(
      Mp3Filter::Filter({"/a.mp3", "", "/x/WHATSAPP/b.mp3", "/c/mywhatsapp.mp3", "/d/temp.mp3",
                         "/d/tempo.mp3", "/d/mytemp.mp3", "/a.mp3", "/e.mp3"}),
      ElementsAre("/a.mp3", "/d/tempo.mp3", "/e.mp3"));
}

TEST_F(LocalSongsTest, SearchKeepsSongsLongerThanTenSecondsOnce) {
  db.AddMp3sFound({"/m/nine.mp3", "/m/ten.mp3", "/m/long.mp3", "/m/long.mp3",
                   "/m/WhatsApp Audio/voice.mp3", "/m/unreadable.mp3"});
  // Six paths leave one song: nine and ten are too short, the second long is a repeat, the voice
  // message is filtered by its folder, and the last path has no tags.
  EXPECT_THAT(Names(db), ElementsAre("Long"));
  EXPECT_TRUE(save.PlayerValues().localListInnited);
  EXPECT_EQ(save.saves, 1);

  // Short files are read again next time; saved songs keep their place.
  const int readsBefore = tags.reads;
  db.AddMp3sFound({"/m/other.mp3", "/m/nine.mp3", "/m/long.mp3"});
  // The new song goes after the saved one, and its empty title is replaced by the file name
  // without extension.
  EXPECT_THAT(Names(db), ElementsAre("Long", "other"));
  EXPECT_EQ(tags.reads - readsBefore, 6);  // three tags each of other and nine, none of long
  EXPECT_EQ(db.Tracks()[1].price, 0);
  EXPECT_EQ(db.Tracks()[1].internalCode, db.Tracks()[1].trackData.Code);
}

// The flag records that a search took place, not that it found songs, so it is set and saved even
// when the only path is empty.
TEST_F(LocalSongsTest, AnEmptySearchStillMarksTheListAsSearched) {
  db.AddMp3sFound({""});
  EXPECT_TRUE(db.Tracks().empty());
  EXPECT_TRUE(save.PlayerValues().localListInnited);
  EXPECT_EQ(save.saves, 1);
}

TEST_F(LocalSongsTest, PickedSongIsAddedOnceByPathOrTitle) {
  // The answer has four fields split by semicolons: path, file name, length and style. The title
  // is the file name without its extension, in either case, and the code is the path with spaces
  // turned into underscores.
  const auto first = db.AddMp3Found("/m/My Song.MP3;My Song.MP3;215.5;Rock");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->trackData.TrackName, "My Song");
  EXPECT_FLOAT_EQ(first->trackData.Duration, 215.5f);
  EXPECT_EQ(first->trackData.Style, "Rock");
  EXPECT_EQ(first->internalCode, "/m/My_Song.MP3");

  EXPECT_EQ(db.AddMp3Found("/m/My Song.MP3;My Song.MP3;215.5;Rock")->internalCode,
            first->internalCode);
  // The path differs but the title "My Song" is already listed, so the earlier song comes back and
  // the new length and style are not used.
  EXPECT_EQ(db.AddMp3Found("/other/My Song.mp3;My Song.mp3;3;Pop")->internalCode,
            first->internalCode);
  EXPECT_EQ(db.Tracks().size(), 1u);

  // No filter and no minimum length for a picked file; an odd length reads as 0.
  const auto voice = db.AddMp3Found("/m/WhatsApp/voice.mp3;voice.mp3;n/a;");
  ASSERT_TRUE(voice);
  EXPECT_FLOAT_EQ(voice->trackData.Duration, 0.0f);
  // Without a path there is no song, so the saved list stays at the two picked before.
  EXPECT_FALSE(db.AddMp3Found(";;;"));
  EXPECT_EQ(save.PlayerValues().lstLocalSongs->size(), 2u);
}

// Turning spaces into underscores would give both files the code "/music/my_song.mp3". The
// database must tell them apart, or the playlist would take the second for the first.
TEST_F(LocalSongsTest, TwoFilesWhoseCodesWouldMeetAreTwoSongs) {
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  playlist.InitList();
  const auto first = db.AddMp3Found("/music/my song.mp3;my song.mp3;60;");
  const auto second = db.AddMp3Found("/music/my_song.mp3;my_song.mp3;60;");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->internalCode, second->internalCode);
  EXPECT_NE(&playlist.AddTrack(*first), &playlist.AddTrack(*second));
  EXPECT_EQ(playlist.GetTrackData(second->internalCode)->Track().Song, "/music/my_song.mp3");
}

TEST_F(LocalSongsTest, LoadsSavedSongsInOrder) {
  save.AddLocalSong(LocalSongSaveData("/m/a b.mp3", "A", "", 30.0f));
  save.AddLocalSong(LocalSongSaveData("content://media/9", "B", "", 30.0f));
  db.Initialize();
  db.Initialize();  // reloading does not duplicate
  EXPECT_THAT(Names(db), ElementsAre("A", "B"));
  // Lookup goes by code, with the underscore and with exact case, while fileName keeps the real
  // path with its space.
  ASSERT_NE(db.GetTrackListInfo("/m/a_b.mp3"), nullptr);
  EXPECT_EQ(db.GetTrackListInfo("/m/a_b.mp3")->fileName, "/m/a b.mp3");
  EXPECT_TRUE(db.GetTrackListInfo("content://media/9")->trackData.isUri);
  EXPECT_EQ(db.GetTrackListInfo("/M/A_B.mp3"), nullptr);
}

TEST_F(LocalSongsTest, SearchReadsTagsOffTheMainThreadAndFillsThePlaylist) {
  ScriptedBridge bridge(world, data.Path());
  bridge.answer = {"/m/long.mp3", "/m/other.mp3", "/m/nine.mp3"};
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  playlist.InitList();
  MP3FileSearch search;
  std::vector<MP3HandlerOutcome> outcomes;
  const Subscription completeWatch = search.OnComplete().Subscribe(
      [&](const MP3HandlerOutcome& outcome) { outcomes.push_back(outcome); });

  tags.hold = true;  // every read waits: frames must go on meanwhile
  search.Execute(Runner(), db, bridge, playlist);
  // A read made on this thread would block here, as no tag read returns before Release.
  for (int frame = 0; frame < 5; ++frame) world.Step(1);
  EXPECT_TRUE(search.IsRunning());
  EXPECT_TRUE(outcomes.empty());
  tags.Release();

  ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
  ASSERT_TRUE(outcomes[0].paths);
  EXPECT_EQ(*outcomes[0].paths, bridge.answer);  // as the bridge gave them
  EXPECT_FLOAT_EQ(search.Progress(), 1.0f);
  // The outcome lists all three paths, but the nine second file never becomes a song.
  EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::Local).size(), 2u);
  EXPECT_TRUE(save.PlayerValues().localListInnited);
}

TEST_F(LocalSongsTest, ALongSearchIsTakenInOverSeveralFrames) {
  ScriptedBridge bridge(world, data.Path());
  bridge.answer.clear();
  for (int i = 0; i < 250; ++i) {
    const std::string path = "/m/many/" + std::to_string(i) + ".mp3";
    bridge.answer.push_back(path);
    tags.tags[path] = {"Song " + std::to_string(i), "", 30.0f};
  }
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  playlist.InitList();
  MP3FileSearch search;
  int completions = 0;
  const Subscription completeWatch2 =
      search.OnComplete().Subscribe([&](const MP3HandlerOutcome&) { ++completions; });
  search.Execute(Runner(), db, bridge, playlist);

  std::size_t listedBeforeTheEnd = 0;
  ASSERT_TRUE(StepUntil([&] {
    // Sampled only until completion, so the maximum is the longest partial list a frame has seen.
    if (completions == 0) listedBeforeTheEnd = std::max(listedBeforeTheEnd, db.Tracks().size());
    return completions > 0;
  }));
  EXPECT_GT(listedBeforeTheEnd, 0u);
  EXPECT_LT(listedBeforeTheEnd, 250u);  // some frames saw only part of the list
  EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::Local).size(), 250u);
  EXPECT_EQ(db.Tracks().back().trackData.TrackName, "Song 249");
  // The whole batch of 250 songs costs one save, not one per frame or song.
  EXPECT_EQ(save.saves, 1);
  EXPECT_EQ(completions, 1);
}

// An outcome still arrives, so listeners are not left waiting, but it carries no paths. The
// searched flag stays off, unlike after a search that merely found nothing.
TEST_F(LocalSongsTest, AFailedSearchReportsNothing) {
  ScriptedBridge bridge(world, data.Path());
  bridge.failSearch = true;
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  MP3FileSearch search;
  std::vector<MP3HandlerOutcome> outcomes;
  const Subscription completeWatch3 = search.OnComplete().Subscribe(
      [&](const MP3HandlerOutcome& outcome) { outcomes.push_back(outcome); });
  search.Execute(Runner(), db, bridge, playlist);
  ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
  EXPECT_FALSE(outcomes[0].paths);
  EXPECT_FALSE(save.PlayerValues().localListInnited);
}

TEST_F(LocalSongsTest, ButtonsRunTheirActionAndTheirListenersHearTheEnd) {
  ScriptedBridge bridge(world, data.Path());
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  playlist.InitList();
  CountingSfx sfx;
  ui::Button button("btnAdd");
  auto& component = Runner().GetGameObject().AddComponent<MP3FileHandlerComponent>(
      std::make_unique<MP3FilePicker>(), &button);
  component.Construct(db, sfx, bridge, playlist, Runner());
  world.Step(1);

  std::vector<PlaylistTrackData*> added;
  Subscription listening = component.AddOnCompleteListener(
      [&](const MP3HandlerOutcome& outcome) { added.push_back(outcome.track); });
  button.OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(sfx.buttons, 1);
  ASSERT_TRUE(bridge.pending);
  bridge.pending("/m/long.mp3;long.mp3;10.5;Rock");
  ASSERT_EQ(added.size(), 1u);
  ASSERT_NE(added[0], nullptr);
  EXPECT_EQ(added[0]->Code(), "/m/long.mp3");
  // Listeners get the playlist's own entry, not a copy, so the addresses match.
  EXPECT_EQ(playlist.GetTrackData("/m/long.mp3"), added[0]);

  component.SetEnabled(false);
  world.Step(1);
  button.OnPointerClick(ui::PointerEventData{});  // a disabled component ignores its button
  EXPECT_EQ(sfx.buttons, 1);

  listening.Reset();
  // Calling the action directly still works while the component is disabled; only its button is
  // cut off. The song joins the playlist, but the listener that was reset hears nothing.
  component.ClickExecuteAction();
  bridge.pending("/m/other.mp3;other.mp3;200;Pop");
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::Local).size(), 2u);
}

// The bridge still holds the callback when the picker is destroyed, so a late answer must neither
// reach the picker nor add a song.
TEST_F(LocalSongsTest, AnAnswerAfterThePickerIsGoneIsDropped) {
  ScriptedBridge bridge(world, data.Path());
  PlaylistManager playlist;
  playlist.Construct({&db}, save);
  auto picker = std::make_unique<MP3FilePicker>();
  picker->Execute(Runner(), db, bridge, playlist);
  picker.reset();
  bridge.pending("/m/long.mp3;long.mp3;10.5;Rock");
  EXPECT_TRUE(db.Tracks().empty());
}

}  // namespace
}  // namespace sqg
