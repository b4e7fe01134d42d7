/*
 * Checks the song catalogue from the bottom up: the paths and the downloaded flag of a track,
 * reading and writing a song database, and the playlist that merges several databases with the
 * player's saved results. The playlist is constructed with its databases and save data and then
 * initialised, after which its entries are looked up by code. Entries stay at one address while
 * songs are added, but saved records can move in the save's list, and several checks compare
 * addresses to hold both facts.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/framework/content/ContentFixture.hpp"
#include "tests/songs/catalogue/FakeSaveData.hpp"

namespace sqg {
namespace {

// Makes a track that needs no download. The price decides whether it starts locked, and fromPhone
// whether it belongs to the local or the built-in playlist.
TrackListInfo Track(const std::string& code, int price = 0, bool fromPhone = false) {
  TrackListInfo info;
  info.internalCode = code;
  info.price = price;
  info.trackData.Code = code;
  info.trackData.Song = "Songs/" + code;
  info.trackData.isFromPhone = fromPhone;
  return info;
}

TEST(TrackDataTest, ContentPathsOfEveryKindOfTrack) {
  EXPECT_EQ(TrackData::GetFileSystemPath(false, false, "Songs/k"), "Songs/k.ogg");
  EXPECT_EQ(TrackData::GetFileSystemPath(true, true, "content://media/1"), "content://media/1");
  EXPECT_EQ(TrackData::GetFileSystemPath(true, false, "/music/a b.mp3"), "file:///music/a b.mp3");
  EXPECT_EQ(TrackData::GetDifficultySOLevelPath("Songs/k", 2), "Songs/k/HardDifficulty.asset");
  EXPECT_EQ(TrackData::GetDifficultySOLevelPath("Songs/k", 0), "Songs/k/EasyDifficulty.asset");
  EXPECT_THROW(TrackData::GetDifficultySOLevelPath("Songs/k", 3), std::exception);
  EXPECT_EQ(TrackListInfo::GetPath("k"), "TracksInfo/k.asset");

  LocalSongSaveData uri;
  uri.code = "c1";
  uri.path = "content://media/7";
  uri.name = "Seven";
  const TrackData local = TrackData::CreateLocalTrack(uri);
  EXPECT_TRUE(local.isFromPhone && local.isUri && local.jsonDowloaded && !local.toDownload);
  EXPECT_EQ(local.GetFileSystemPath(), "content://media/7");
}

// A track that ships with the game always counts as downloaded, and marking it writes no key. For
// a track that downloads, the mark is stored under its code with _downloaded added.
TEST(TrackDataTest, DownloadedFlagOnlyForTracksThatDownload) {
  test::TempDir dir;
  Preferences preferences(dir.Path());
  TrackData builtIn = Track("here").trackData;
  builtIn.OggDownloaded(preferences, true);
  EXPECT_TRUE(builtIn.OggDownloaded(preferences));
  EXPECT_FALSE(preferences.HasKey("here_downloaded"));

  TrackData remote = Track("remote").trackData;
  remote.toDownload = true;
  EXPECT_FALSE(remote.DataDownloaded(preferences));
  remote.OggDownloaded(preferences, true);
  EXPECT_TRUE(Preferences(dir.Path()).GetInt("remote_downloaded") == 1);  // flushed at once
  EXPECT_TRUE(remote.DataDownloaded(preferences));
}

TEST(SongDataBaseTest, ReadsTheAuthoredCatalogue) {
  const SongDataBase db =
      SongDataBase::LoadFile(std::string(build::kSourceDir) + "/content/songs/catalogue.json");
  ASSERT_GE(db.Tracks().size(), 5u);
  const TrackListInfo& first = db.Tracks().front();
  EXPECT_EQ(first.internalCode, first.trackData.Code);
  EXPECT_FALSE(first.trackData.isFromPhone);
  // Writing the database out and parsing it again must keep the number of tracks. An empty track
  // list is refused with an exception, so a broken catalogue cannot pass for one with no songs.
  const SongDataBase again = SongDataBase::Parse(db.ToJson());
  EXPECT_EQ(again.Tracks().size(), db.Tracks().size());
  EXPECT_THROW(SongDataBase::Parse(R"({"tracks": []})"), std::runtime_error);
}

TEST(PlaylistManagerTest, MergesDatabasesWithoutDuplicatesAndKeepsSavedResults) {
  test::FakeSaveData save;
  // Saved with a capital letter on purpose, to show that the saved result is found without regard
  // to case.
  SongInfo played("Rock");
  played.score = {10, 0, 0};
  played.stars = {1, 0, 0};
  played.hitrate = {0.5f, 0, 0};
  save.songs.push_back(played);

  // The two databases list five tracks, but rock is in both, which leaves four entries. The first
  // database wins: rock stays a built-in song at price 5, so the split is three built in and one
  // local.
  SongDataBase builtIn({Track("rock", 5), Track("punk", 5), Track("free")});
  SongDataBase local({Track("mine", 0, true), Track("rock", 0, true)});
  PlaylistManager playlist;
  playlist.Construct({&builtIn, &local}, save);
  playlist.Initialize();

  EXPECT_EQ(playlist.Count(), 4u);
  EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn).size(), 3u);
  EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::Local).size(), 1u);
  PlaylistTrackData* rock = playlist.GetTrackData("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(playlist.GetTrackData("Rock"), nullptr);           // codes match exactly...
  EXPECT_EQ(&rock->SongInfoPersisted(), &save.songs.front());  // ...saved results do not
  // Linking the entry to the saved record also rewrites the record's code to the spelling of the
  // catalogue.
  EXPECT_EQ(rock->SongInfoPersisted().code, "rock");
  // Adding a code that is already there returns the existing entry and ignores the new data, so
  // the price stays 5 and not 99.
  EXPECT_EQ(&playlist.AddTrack(Track("rock", 99)), rock);
  EXPECT_EQ(rock->GetTrackListInfo().price, 5);

  EXPECT_TRUE(rock->IsUnlocked());  // played once
  PlaylistTrackData* punk = playlist.GetTrackData("punk");
  // Punk costs 5 and has never been played, so it is locked until its record says otherwise; free
  // has price 0 and needs no record.
  EXPECT_FALSE(punk->IsUnlocked());
  punk->SongInfoPersisted().IsUnlocked(true);
  EXPECT_TRUE(punk->IsUnlocked());
  EXPECT_TRUE(playlist.GetTrackData("free")->IsUnlocked());
  // Until this call punk's record is not in the save's list. Saving appends it, and pointers taken
  // into that list earlier may no longer be valid.
  punk->Save();
  EXPECT_NE(save.GetPersistedTrackInfo("punk"), nullptr);

  // Storing punk's first record grew the save's list and moved rock's record:
  // the entry still reads (and writes) the stored one.
  EXPECT_EQ(&rock->SongInfoPersisted(), save.GetPersistedTrackInfo("rock"));
  EXPECT_EQ(rock->SongInfoPersisted().score[0], 10);
  rock->SongInfoPersisted().score[1] = 20;
  rock->Save();
  EXPECT_EQ(save.GetPersistedTrackInfo("rock")->score[1], 20);
  // Saving rock again updated its record in place, so the list holds rock and punk and no third
  // entry.
  EXPECT_EQ(save.songs.size(), 2u);
}

TEST(PlaylistManagerTest, LocalPlaylistIsEmptyWithoutLocalSongs) {
  SongDataBase builtIn({Track("rock")});
  test::FakeSaveData save;
  PlaylistManager playlist;
  playlist.Construct({&builtIn}, save);
  playlist.Initialize();
  EXPECT_TRUE(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::Local).empty());
}

// Built-in songs that arrive after the start (a first start against a
// content server) join the playlist after the local ones, leaving entries
// handed out before in place, and each change is announced.
TEST(PlaylistManagerTest, BuiltInSongsArrivingLaterAreAppendedAndAnnounced) {
  // Both ends of the wait are run: the tracks come, or the database is marked unavailable. Either
  // way there is one announcement, so a listener can stop showing a loading state.
  for (const bool arrive : {true, false}) {
    SCOPED_TRACE(arrive ? "they arrive" : "they do not");
    SongDataBase builtIn;
    // Tells the database that tracks are still to come, which makes the playlist report Loading
    // below instead of a finished, empty list.
    builtIn.ExpectTracks();
    SongDataBase local({Track("mine", 0, true)});
    int announced = 0;
    {
      test::FakeSaveData save;
      PlaylistManager playlist;
      playlist.Construct({&builtIn, &local}, save);
      playlist.ConstructCatalogue(&builtIn);
      playlist.Initialize();
      const Subscription builtInWatch = playlist.OnBuiltInChanged().Subscribe([&] { ++announced; });
      const PlaylistTrackData* mine = playlist.GetTrackData("mine");
      EXPECT_EQ(playlist.BuiltInAvailability(), SongDataBase::Availability::Loading);
      EXPECT_TRUE(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn).empty());

      if (arrive) {
        // The late list repeats the code of the local song. That track is not added again, so the
        // built-in playlist gains one entry and not two, and the pointer to mine taken earlier
        // still leads to the same entry.
        builtIn.TakeTracks({Track("rock"), Track("mine")});
      } else {
        builtIn.MarkUnavailable();
      }
      EXPECT_EQ(announced, 1);
      EXPECT_EQ(playlist.BuiltInAvailability(), arrive ? SongDataBase::Availability::Ready
                                                       : SongDataBase::Availability::Unavailable);
      EXPECT_EQ(playlist.GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn).size(),
                arrive ? 1u : 0u);
      EXPECT_EQ(playlist.GetTrackData("mine"), mine);
    }
    // The playlist has gone: a later change reaches nobody.
    builtIn.MarkUnavailable();
    // The database outlives the playlist here, so this change would reach a destroyed object if
    // the playlist had not let go of its subscription.
    EXPECT_EQ(announced, 1);
  }
}

}  // namespace
}  // namespace sqg
