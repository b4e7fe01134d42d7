/*
 * Checks the content system from catalogue to loaded asset: keys are looked up in a catalogue,
 * their package is downloaded into a cache, checked against its size and digest, and then decoded.
 * The fixture publishes one package and makes systems that read it from a directory or through a
 * local test server that can misbehave on demand. Several tests create more than one system over
 * the same cache directory, so what one leaves there is what the next one finds. Most of the cases
 * are about failure: broken transfers, damaged bytes and damaged caches.
 */
#include "framework/content/AddressableSystem.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/WebRequest.hpp"
#include "framework/content/CatalogueCache.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg {
namespace {

using test::ContentHttpServer;
using test::TempDir;
namespace fs = std::filesystem;

// Polls until the operation is done or 20 seconds have passed, so a stuck transfer fails the test
// instead of blocking the run. True means only that it finished; callers still have to check
// whether it succeeded.
template <class Op>
bool Wait(Op& op) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!op->IsDone()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Publishes one package holding a song, a chart and a data text, so a single download serves three
// keys. No system is made in SetUp, which lets a test change the source files or the catalogue
// first.
class AddressableSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::AddPackage(catalogue, source.Path(), "songs/a.pack",
                     {{"Songs/a.ogg", ContentKind::AudioClip, test::WavBytes()},
                      {"Songs/a/HardDifficulty.asset", ContentKind::Chart, test::kTinyChart},
                      {"TracksInfo/a.asset", ContentKind::Data, R"({"internalCode": "a"})"}});
    test::WriteCatalogue(catalogue, source.Path());
  }

  // Each system made here shares the fixture's cache directory. LoadCatalogue throws if the
  // catalogue is refused, which the endless-catalogue check relies on.
  std::unique_ptr<AddressableSystem> MakeSystem(const std::string& url, double timeout = 30.0) {
    auto system = std::make_unique<AddressableSystem>(nullptr, url, cache.Path(), timeout);
    system->LoadCatalogue();
    return system;
  }

  // A package (or a checked-but-not-yet-committed copy) in the cache; the
  // bytes a cut-short transfer keeps for a resume do not count.
  bool CacheHoldsAnything() const {
    for (const auto& entry : fs::recursive_directory_iterator(cache.Path())) {
      if (entry.is_regular_file() && !entry.path().string().ends_with(".part.part")) return true;
    }
    return false;
  }
  // The transfer writes to a ".part" file of its own and the bytes kept for a resume get a second
  // ".part", hence the doubled ending.
  fs::path KeptPart(const std::string& file) const { return cache.Path() / (file + ".part.part"); }

  TempDir source;
  TempDir cache;
  ContentCatalogue catalogue;
};

TEST(ContentCatalogueTest, RefusesPathsThatLeaveTheCache) {
  // These names could reach outside the cache or give one file two spellings: parent steps,
  // absolute paths, drive letters, backslashes, and empty or single-dot segments.
  for (const char* bad : {"../x", "/etc/passwd", "a/../../b", "a\\b", "C:/x", "a//b", "./a", "a/",
                          "", "http://x/y"}) {
    EXPECT_FALSE(ContentCatalogue::IsSafeRelativePath(bad)) << bad;
  }
  // Dots are refused only as a whole segment, so "a..b" is an ordinary name.
  for (const char* good : {"Songs/sq_rock_01.ogg", "SQ_1/Store.scene", "a..b/c"}) {
    EXPECT_TRUE(ContentCatalogue::IsSafeRelativePath(good)) << good;
  }
  const std::string sha(64, 'a');
  // Builds a minimal catalogue with one 10-byte package and one 5-byte entry, so that each check
  // below varies a single value.
  const auto json = [&](const std::string& key, const std::string& file, int offset) {
    return R"({"version":1,"packages":[{"file":")" + file + R"(","size":10,"sha256":")" + sha +
           R"("}],"entries":[{"key":")" + key + R"(","kind":"data","package":")" + file +
           R"(","offset":)" + std::to_string(offset) + R"(,"size":5,"sha256":")" + sha + R"("}]})";
  };
  // Offset 5 plus size 5 ends exactly at the package's 10 bytes and is accepted; offset 6 would
  // end at 11. Keys and package files must both pass the path check.
  EXPECT_NO_THROW(ContentCatalogue::Parse(json("k", "p.pack", 5)));
  EXPECT_THROW(ContentCatalogue::Parse(json("../k", "p.pack", 0)), std::runtime_error);
  EXPECT_THROW(ContentCatalogue::Parse(json("k", "../p.pack", 0)), std::runtime_error);
  EXPECT_THROW(ContentCatalogue::Parse(json("k", "p.pack", 6)),
               std::runtime_error);  // past the package's end
}

TEST_F(AddressableSystemTest, DirectorySourceDownloadsOnceThenLoadsEveryKind) {
  auto systemPtr = MakeSystem(source.Path().string());
  AddressableSystem& system = *systemPtr;
  // The answer comes at once from the catalogue and the cache, without a wait. It is the size of
  // the whole package, not of the song, because packages are downloaded whole.
  auto size = system.GetDownloadSizeAsync("Songs/a.ogg");
  ASSERT_TRUE(size->IsDone() && size->Succeeded());
  EXPECT_EQ(size->Result(), static_cast<std::int64_t>(catalogue.FindPackage("songs/a.pack")->size));

  auto download = system.DownloadDependenciesAsync("Songs/a.ogg");
  ASSERT_TRUE(Wait(download));
  ASSERT_TRUE(download->Succeeded()) << download->Error();
  // Asking about another key in the same package gives 0, since that package is already cached.
  EXPECT_EQ(system.GetDownloadSizeAsync("Songs/a/HardDifficulty.asset")->Result(), 0);

  auto clip = system.LoadAssetAsync<AudioClip>("Songs/a.ogg");
  auto chart = system.LoadAssetAsync<TrackLevelVersion>("Songs/a/HardDifficulty.asset");
  auto data = system.LoadAssetAsync<ContentData>("TracksInfo/a.asset");
  ASSERT_TRUE(Wait(clip) && Wait(chart) && Wait(data));
  ASSERT_TRUE(clip->Result()) << clip->Error();
  EXPECT_NEAR(clip->Result()->Length(), 0.1, 1e-6);
  ASSERT_TRUE(chart->Result()) << chart->Error();
  EXPECT_EQ(chart->Result()->Notes.size(), 1u);
  EXPECT_EQ(data->Result()->Text(), R"({"internalCode": "a"})");
}

// Here nothing is downloaded beforehand: the load fetches the package itself. An unknown key fails
// at once, through the operation's error and not by an exception.
TEST_F(AddressableSystemTest, LoadDownloadsOnDemandAndUnknownKeysFail) {
  auto systemPtr = MakeSystem("file://" + source.Path().string());
  AddressableSystem& system = *systemPtr;
  auto chart = system.LoadAssetAsync<TrackLevelVersion>("Songs/a/HardDifficulty.asset");
  ASSERT_TRUE(Wait(chart));
  EXPECT_TRUE(chart->Result()) << chart->Error();

  auto unknown = system.LoadAssetAsync<ContentData>("Songs/none.ogg");
  ASSERT_TRUE(unknown->IsDone());
  EXPECT_FALSE(unknown->Succeeded());
  EXPECT_EQ(unknown->Error(), "Invalid key: Songs/none.ogg");
  EXPECT_FALSE(system.GetDownloadSizeAsync("../escape")->Succeeded());
}

TEST_F(AddressableSystemTest, BadTransfersLeaveNothingInTheCacheAndARetryStartsAfresh) {
  ContentHttpServer server(source.Path());
  // The short time-out keeps the stalling case from slowing the test down.
  auto systemPtr = MakeSystem(server.BaseUrl(), 0.3);
  AddressableSystem& system = *systemPtr;
  const struct {
    ContentHttpServer::Behaviour behaviour;
    const char* label;
  } cases[] = {{ContentHttpServer::Behaviour::Status404, "404"},
               {ContentHttpServer::Behaviour::Status500, "500"},
               {ContentHttpServer::Behaviour::DropHalfway, "dropped connection"},
               {ContentHttpServer::Behaviour::Stall, "time-out"},
               {ContentHttpServer::Behaviour::Endless, "endless body"},
               {ContentHttpServer::Behaviour::Longer, "more than the catalogue declares"}};
  for (const auto& c : cases) {
    // All six cases run on the same system and cache, so a bad file left by one would show up in
    // the next.
    server.Set("songs/a.pack", c.behaviour);
    auto download = system.DownloadDependenciesAsync("Songs/a.ogg");
    ASSERT_TRUE(Wait(download)) << c.label;
    EXPECT_FALSE(download->Succeeded()) << c.label;
    EXPECT_FALSE(download->Error().empty()) << c.label;
    EXPECT_FALSE(CacheHoldsAnything()) << c.label;
    // For these two the body exceeds the size in the catalogue. The transfer is refused for its
    // size, and its bytes are useless for a resume.
    if (c.behaviour == ContentHttpServer::Behaviour::Endless ||
        c.behaviour == ContentHttpServer::Behaviour::Longer) {
      EXPECT_NE(download->Error().find("larger than"), std::string::npos) << download->Error();
      EXPECT_FALSE(fs::exists(KeptPart("songs/a.pack")))
          << c.label << ": nothing over the size is kept";
    }
  }
  // An endless catalogue is refused at the fixed limit, not read into memory.
  server.Set("catalogue.json", ContentHttpServer::Behaviour::Endless);
  try {
    MakeSystem(server.BaseUrl());
    ADD_FAILURE() << "an endless catalogue was accepted";
  } catch (const std::runtime_error& e) {
    // The catalogue has no declared size to check against, so a fixed limit on text downloads
    // applies and the message must name it.
    EXPECT_NE(
        std::string(e.what()).find(WebRequest::TooLargeMessage(AddressableSystem::kMaxTextBytes)),
        std::string::npos)
        << e.what();
  }
  server.Set("catalogue.json", ContentHttpServer::Behaviour::Serve);
  server.Set("songs/a.pack", ContentHttpServer::Behaviour::Serve);
  auto patient = MakeSystem(server.BaseUrl());  // the server may still be stalling
  // The same cache is used after all those failures, so this load shows that none of them blocks a
  // later good download.
  auto clip = patient->LoadAssetAsync<AudioClip>("Songs/a.ogg");
  ASSERT_TRUE(Wait(clip));
  EXPECT_TRUE(clip->Result()) << clip->Error();
}

// A transfer cut short keeps what arrived and the next download asks for the
// rest; a server that cannot continue it (ignores ranges, or has a shorter
// file now) sends the package whole, and kept bytes that do not belong to the
// package are refused by its checksum and fetched afresh on the next try.
TEST_F(AddressableSystemTest, ADownloadCutShortIsContinuedWhereItStopped) {
  ContentHttpServer server(source.Path());
  const std::string file = "songs/a.pack";
  const std::string good = test::ReadText(source.Path() / file);
  // Continue is the plain resume. The other three are the ways it can go wrong: the server sends
  // everything anyway, the kept part is longer than the package, or it has a fitting length but
  // the wrong bytes.
  enum class Then { Continue, ServerIgnoresRanges, KeptPartTooLong, KeptPartWrong };
  for (const Then then :
       {Then::Continue, Then::ServerIgnoresRanges, Then::KeptPartTooLong, Then::KeptPartWrong}) {
    const auto label = static_cast<int>(then);
    auto system = MakeSystem(server.BaseUrl());
    server.Set(file, ContentHttpServer::Behaviour::DropHalfway);
    auto dropped = system->DownloadDependenciesAsync("Songs/a.ogg");
    ASSERT_TRUE(Wait(dropped)) << label;
    ASSERT_FALSE(dropped->Succeeded()) << label;
    // The server drops the connection after half the body, and exactly that half must be kept.
    ASSERT_EQ(fs::file_size(KeptPart(file)), good.size() / 2) << label;
    EXPECT_FALSE(CacheHoldsAnything()) << label;

    server.Set(file, then == Then::ServerIgnoresRanges ? ContentHttpServer::Behaviour::IgnoreRanges
                                                       : ContentHttpServer::Behaviour::Serve);
    // The kept part now ends past the end of the package, so there is no rest to ask for.
    if (then == Then::KeptPartTooLong) test::WriteText(KeptPart(file), good + "tail");
    if (then == Then::KeptPartWrong)
      test::WriteText(KeptPart(file), std::string(good.size() / 2, 'x'));
    auto retry = system->DownloadDependenciesAsync("Songs/a.ogg");
    ASSERT_TRUE(Wait(retry)) << label;
    // The wrong half has the right length, so the resume itself goes through and only the checksum
    // of the joined file exposes it. The refused bytes must be dropped too, or each later try
    // would resume from them and fail again.
    if (then == Then::KeptPartWrong) {
      EXPECT_NE(retry->Error().find("checksum mismatch"), std::string::npos) << retry->Error();
      retry = system->DownloadDependenciesAsync("Songs/a.ogg");
      ASSERT_TRUE(Wait(retry)) << label;
      EXPECT_EQ(server.LastRangeStart(), 0) << "a refused package is fetched whole";
    }
    ASSERT_TRUE(retry->Succeeded()) << label << ": " << retry->Error();
    if (then == Then::Continue) {
      // The request must start at the first missing byte, which is the length of the kept half.
      EXPECT_EQ(server.LastRangeStart(), static_cast<long long>(good.size() / 2));
    }
    EXPECT_EQ(test::ReadText(cache.Path() / file), good) << label;
    EXPECT_FALSE(fs::exists(KeptPart(file))) << label;
    // Removing the finished package makes the next round download again instead of finding it in
    // the cache.
    fs::remove(cache.Path() / file);
  }
}

TEST_F(AddressableSystemTest, DamagedPackagesAreRefusedAtDownloadAndInTheCache) {
  auto systemPtr = MakeSystem(source.Path().string());
  AddressableSystem& system = *systemPtr;
  const fs::path served = source.Path() / "songs/a.pack";
  const std::string good = test::ReadText(served);
  std::string damaged = good;
  // Changing one byte in the middle keeps the length, so only the checksum can catch it. The
  // second variant below is one byte short.
  damaged[damaged.size() / 2] ^= 0x55;
  for (const std::string& bytes : {damaged, good.substr(0, good.size() - 1)}) {
    test::WriteText(served, bytes);
    auto download = system.DownloadDependenciesAsync("Songs/a.ogg");
    ASSERT_TRUE(Wait(download));
    EXPECT_FALSE(download->Succeeded());
    EXPECT_NE(download->Error().find("Refused package songs/a.pack"), std::string::npos)
        << download->Error();
    EXPECT_FALSE(CacheHoldsAnything());
  }

  test::WriteText(served, good);
  auto download = system.DownloadDependenciesAsync("Songs/a.ogg");
  ASSERT_TRUE(Wait(download) && download->Succeeded());
  // Damage the cached copy: it no longer counts as downloaded and is removed.
  test::WriteText(cache.Path() / "songs/a.pack", damaged);
  // The damaged copy still has the right length, so a size check alone would miss it. The size
  // query also does the removal, so it has to come before the check that the file is gone.
  EXPECT_GT(system.GetDownloadSizeAsync("Songs/a.ogg")->Result(), 0);
  EXPECT_FALSE(fs::exists(cache.Path() / "songs/a.pack"));
}

// A good package whose song does not have the digest its entry records: the
// song is refused before any of it reaches the decoder.
TEST_F(AddressableSystemTest, AnEntryThatFailsItsOwnChecksumIsNotLoaded) {
  const std::string bytes = test::WavBytes();
  test::WriteText(source.Path() / "songs/b.pack", bytes);
  // The entry covers the whole package but records the digest of other bytes, while the package
  // below has its true digest. The download therefore passes and only the entry's own check can
  // fail.
  catalogue.AddEntry({"Songs/b.ogg", ContentKind::AudioClip, "songs/b.pack", 0, bytes.size(),
                      ContentCache::Sha256("other", 5)});
  catalogue.AddPackage(
      {"songs/b.pack", bytes.size(), ContentCache::Sha256(bytes.data(), bytes.size())});
  // SetUp has already written a catalogue without this song, so it must be written again before
  // the system loads it.
  test::WriteCatalogue(catalogue, source.Path());
  auto systemPtr = MakeSystem(source.Path().string());
  auto clip = systemPtr->LoadAssetAsync<AudioClip>("Songs/b.ogg");
  ASSERT_TRUE(Wait(clip));
  EXPECT_FALSE(clip->Succeeded());
  EXPECT_EQ(clip->Error(), "Checksum mismatch: Songs/b.ogg");
}

// The catalogues of a server are kept together and only when all are good:
// a refused or damaged answer leaves the kept copies, a fresh one takes the
// place of the catalogue in use at the next operation.
TEST_F(AddressableSystemTest, KeptCataloguesAreReplacedOnlyByAGoodFetch) {
  ContentHttpServer server(source.Path());
  test::WriteText(source.Path() / "tracks.json", "{\"m_tracks\": []}");
  TempDir data;
  // A validator refuses a file by throwing; returning normally accepts it.
  const auto checkTracks = [](const std::string& text) {
    if (!nlohmann::json::parse(text).contains("m_tracks")) throw std::runtime_error("no m_tracks");
  };
  // Each file is paired with its own validator. The cache object is shared because the background
  // refresh uses it as well.
  const auto kept = std::make_shared<CatalogueCache>(
      data.Path(),
      std::vector<CatalogueCache::File>{
          {"catalogue.json", [](const std::string& t) { (void)ContentCatalogue::Parse(t); }},
          {"tracks.json", checkTracks}});
  AddressableSystem system(nullptr, server.BaseUrl(), cache.Path());
  EXPECT_FALSE(kept->Complete());
  kept->FetchAndStore(system);
  ASSERT_TRUE(kept->Complete());
  const std::string first = *kept->Read("catalogue.json");

  // A damaged answer for either file keeps both copies as they were.
  test::WriteText(source.Path() / "tracks.json", "{\"other\": 1}");
  // The catalogue in this fetch is still good, but the files are stored together or not at all, so
  // the old pair stays.
  EXPECT_THROW(kept->FetchAndStore(system), std::runtime_error);
  EXPECT_EQ(*kept->Read("catalogue.json"), first);
  EXPECT_EQ(*kept->Read("tracks.json"), "{\"m_tracks\": []}");

  // A good refresh in the background brings a new key into use.
  test::WriteText(source.Path() / "tracks.json", "{\"m_tracks\": []}");
  test::AddPackage(catalogue, source.Path(), "songs/b.pack",
                   {{"Songs/b.ogg", ContentKind::AudioClip, test::WavBytes()}});
  test::WriteCatalogue(catalogue, source.Path());
  // The system starts from the earlier catalogue, which does not know Songs/b.ogg. Finding that
  // key later proves that the refresh replaced it.
  system.SetCatalogue(ContentCatalogue::Parse(first));
  std::vector<std::string> lines;
  system.RefreshCatalogueInBackground(kept, [&](bool ok, const std::string& line) {
    lines.push_back((ok ? "ok: " : "failed: ") + line);
  });
  // The finished refresh is picked up by polling from this thread. The loop allows 5000 tries with
  // 2 ms between them, at least ten seconds, before the checks below fail.
  for (int i = 0; i < 5000 && !system.PollCatalogueRefresh(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The callback must have run exactly once, with one line for the outcome.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ok: ")) << lines[0];
  EXPECT_NE(system.Catalogue().Find("Songs/b.ogg"), nullptr);
  EXPECT_NE(*kept->Read("catalogue.json"), first);
}

// A cache broken by hand or by a crash mends itself at the next download
// instead of failing every song until someone fixes it.
TEST_F(AddressableSystemTest, ABrokenCacheIsRepairedByTheNextDownload) {
  // Each entry puts the wrong kind of thing on a path the cache needs: a file as the cache root, a
  // file as the package's folder, a directory with content at the package's path, and another at
  // the path of the unfinished download.
  const auto breakages = std::vector<std::function<void()>>{
      [&] {
        fs::remove_all(cache.Path());
        test::WriteText(cache.Path(), "a file where the cache goes");
      },
      [&] {
        fs::create_directories(cache.Path());
        test::WriteText(cache.Path() / "songs", "a file");
      },
      [&] { fs::create_directories(cache.Path() / "songs/a.pack/inside"); },
      [&] { fs::create_directories(cache.Path() / "songs/a.pack.part/x"); },
  };
  for (std::size_t i = 0; i < breakages.size(); ++i) {
    // Adds the index of the breakage to a failure message, since the checks are the same for all
    // four.
    SCOPED_TRACE(i);
    // Each breakage starts from no cache at all, so a repair made in one round cannot help the
    // next.
    fs::remove_all(cache.Path());
    breakages[i]();
    auto system = MakeSystem(source.Path().string());
    auto clip = system->LoadAssetAsync<AudioClip>("Songs/a.ogg");
    ASSERT_TRUE(Wait(clip));
    EXPECT_TRUE(clip->Succeeded()) << clip->Error();
  }
}

// The prefix "Songs/a" matches both the song and the chart below it, but not TracksInfo/a.asset. A
// match alone does not prove that a key exists, so a caller has to compare PrimaryKey with the
// exact key.
TEST_F(AddressableSystemTest, LocationsListKeysByPrefixForExactChecks) {
  auto systemPtr = MakeSystem(source.Path().string());
  AddressableSystem& system = *systemPtr;
  auto locations = system.LoadResourceLocationsAsync("Songs/a");
  ASSERT_TRUE(locations->IsDone());
  std::vector<std::string> keys;
  for (const auto& location : locations->Result()) keys.push_back(location.PrimaryKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"Songs/a.ogg", "Songs/a/HardDifficulty.asset"}));
}

}  // namespace
}  // namespace sqg
