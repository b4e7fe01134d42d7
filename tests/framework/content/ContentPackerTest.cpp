/*
 * Checks ContentPacker from its input files to the content a game would load. Each test feeds
 * generated audio and charts to a packer, and those that write a pack read the folder back through
 * SongDataBase, one of them also through AddressableSystem. Packers opened one after another on
 * the same folder show what is carried over from disk. A song's code ties it all together, as it
 * names the track, its asset keys and its place in the song list.
 */
#include "content/packs/ContentPacker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;

// The song path is the stem of the asset keys looked up later: code "one" gives "Songs/one", and
// the packed audio is found as "Songs/one.ogg". The price of 50 is a baseline that a test can
// change to tell two versions of a song apart.
TrackListInfo Song(const std::string& code) {
  TrackListInfo info;
  info.internalCode = code;
  info.price = 50;
  info.trackData.Code = code;
  info.trackData.TrackName = "Song " + code;
  info.trackData.Song = "Songs/" + code;
  info.trackData.toDownload = true;
  return info;
}

class ContentPackerTest : public ::testing::Test {
 protected:
  // The three difficulties share one chart text, so a test can spoil a single file and leave the
  // other two valid.
  void SetUp() override {
    test::WriteText(input.Path() / "music.wav", test::WavBytes());
    for (const char* name : {"easy.json", "medium.json", "hard.json"})
      test::WriteText(input.Path() / name, test::kTinyChart);
  }
  std::array<fs::path, 3> Charts() const {
    return {input.Path() / "easy.json", input.Path() / "medium.json", input.Path() / "hard.json"};
  }

  test::TempDir input;
  test::TempDir out;
  test::TempDir cache;
};

TEST_F(ContentPackerTest, PackedSongsLoadThroughTheInstalledContentSystem) {
  {
    // The inner scope ends this packer before the next one opens the folder, so what the second
    // knows of the first song comes from disk.
    ContentPacker packer(out.Path());
    packer.AddSong(Song("one"), input.Path() / "music.wav", Charts());
    packer.Write();
  }
  {
    // A second run adds to the folder and replaces a song of the same code.
    ContentPacker packer(out.Path());
    // Only the price differs. Two tracks with 70 in front show that the song was replaced in its
    // old place and not added a second time.
    TrackListInfo again = Song("one");
    again.price = 70;
    packer.AddSong(again, input.Path() / "music.wav", Charts());
    packer.AddSong(Song("two"), input.Path() / "music.wav", Charts());
    packer.AddScene("Store");
    packer.Write();
  }
  const SongDataBase songs = SongDataBase::LoadFile(out.Path() / "tracks.json");
  ASSERT_EQ(songs.Tracks().size(), 2u);
  EXPECT_EQ(songs.Tracks()[0].price, 70);

  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().SetQuiet(true);
  AddressableSystem system(&world, out.Path().string(), cache.Path());
  system.LoadCatalogue();
  for (const char* key : {"Songs/one.ogg", "Songs/two/HardDifficulty.asset", "TracksInfo/two.asset",
                          "SQ_1/Store.scene"}) {
    EXPECT_NE(system.Catalogue().Find(key), nullptr) << key;
  }
  auto chart = system.LoadAssetAsync<TrackLevelVersion>("Songs/one/EasyDifficulty.asset");
  // The load finishes in the background, so this polls up to 5000 times with a 1 ms sleep, at
  // least five seconds if it never finishes. The assertion after it then reports the load's error.
  for (int i = 0; i < 5000 && !chart->IsDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(chart->Result()) << chart->Error();
  EXPECT_EQ(chart->Result()->Notes.size(), 1u);
  EXPECT_NE(SongDataBase::Parse(system.FetchText("tracks.json")).Tracks().size(), 0u);
}

TEST_F(ContentPackerTest, BuiltInSongsLeadTheSongListHoweverTheFolderWasFilled) {
  // What the folder held before this pack, and the order this pack adds the
  // built-in songs one and two in: the song list comes out the same.
  using Codes = std::vector<std::string>;
  struct Case {
    Codes before, added;
  };
  // In turn: an empty folder, a folder with only other songs, built-in songs already present but
  // added in reverse, and built-in songs scattered among the others.
  const Case cases[] = {
      {Codes{}, Codes{"one", "two"}},
      {Codes{"pack_x", "pack_y"}, Codes{"one", "two"}},
      {Codes{"one", "two", "pack_x", "pack_y"}, Codes{"two", "one"}},
      {Codes{"pack_x", "two", "pack_y", "one"}, Codes{"one", "two"}},
  };
  for (const auto& [before, added] : cases) {
    test::TempDir folder;
    {
      ContentPacker packer(folder.Path());
      for (const std::string& code : before)
        packer.AddSong(Song(code), input.Path() / "music.wav", Charts());
      packer.Write();
    }
    ContentPacker packer(folder.Path());
    for (const std::string& code : added)
      packer.AddSong(Song(code), input.Path() / "music.wav", Charts());
    // Called after the songs are added and before Write, so that the saved list has the new order.
    // In the last case pack_x, two, pack_y, one becomes one, two, pack_x, pack_y: the other songs
    // keep their order among themselves.
    packer.PutFirst(Codes{"one", "two"});
    packer.Write();
    const SongDataBase songs = SongDataBase::LoadFile(folder.Path() / "tracks.json");
    Codes order;
    for (const TrackListInfo& t : songs.Tracks()) order.push_back(t.internalCode);
    const Codes expected =
        before.empty() ? Codes{"one", "two"} : Codes{"one", "two", "pack_x", "pack_y"};
    EXPECT_EQ(order, expected) << testing::PrintToString(before);
  }
}

TEST_F(ContentPackerTest, RefusesChartsTheLoaderRejectsAndUnsafeCodes) {
  ContentPacker packer(out.Path());
  // Only the hard chart is spoilt, its note having nothing but an id. The empty catalogue at the
  // end shows that the two valid charts of a refused song leave no entries behind.
  test::WriteText(input.Path() / "hard.json", R"({"versionName": "x", "notes": [{"id": 1}]})");
  EXPECT_ANY_THROW(packer.AddSong(Song("bad"), input.Path() / "music.wav", Charts()));
  EXPECT_ANY_THROW(packer.AddSong(Song("../up"), input.Path() / "music.wav", Charts()));
  EXPECT_EQ(packer.Catalogue().Entries().size(), 0u);
}

}  // namespace
}  // namespace sqg
