/*
 * Runs SongPackImporter over small song folders written to a temporary root and checks what it
 * leaves in the content folder. Each row of Cases() is one test, chosen by its index: the fixture
 * makes a root, the test writes the row's folders, may run a first import, then runs the import
 * under test. The catalogue, the package files and the song folders must then name the same codes,
 * and the JSON lines printed by the import are checked against each song.json.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "songs/catalogue/SongDataBase.hpp"
#include "tests/tools/fof/SongFolderWriter.hpp"
#include "tools/fof/SongPackImporter.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;
using test::SongFolder;

SongFolder Plain() {
  return {};
}
SongFolder Starred() {
  SongFolder song;
  song.starPhrase = true;
  return song;
}
SongFolder BrokenStem() {
  SongFolder song;
  // This import fails late, with charts already written, so it shows whether a refused song leaves
  // anything behind.
  song.brokenStem = true;
  return song;
}
// A pack from an old Latin-1 disk: file names and song.ini in that encoding.
SongFolder Latin1Name() {
  SongFolder song;
  song.name = "Caf\xe9 Ol\xe9";
  return song;
}
SongFolder Early() {
  SongFolder song;
  // The first tap is at 2 s, so this delay would put it at -3 s.
  song.delayMs = -5000;  // the first tap would sound before the music starts
  return song;
}

// Rows are initialised by position, so the order of these fields must match the rows in Cases().
struct ImportCase {
  const char* label;
  // Song folders written under a fresh root, by path relative to it.
  std::vector<std::pair<std::string, SongFolder>> songs;
  // Imported first into the same content folder, when not empty.
  std::vector<std::string> before;
  // The import under test; "" is the root itself.
  std::vector<std::string> args;
  // Every song of the content folder afterwards.
  std::set<std::string> codes;
  // Compared with the return value of Import, which counts unusable arguments as well as songs: an
  // empty folder and a missing one make 2.
  int refused = 0;
  // Each must appear in the error output.
  std::vector<std::string> errors;
  // Star notes per difficulty of some imported songs.
  std::map<std::string, std::vector<int>> stars;
};

// clang-format off
const std::vector<ImportCase>& Cases() {
  // The expected codes join "pack", the parent folder and the song folder in lower case, with
  // other characters turned into underscores and none left at the end. So x/y/deep/Song gives
  // pack_deep_song, "My Song" and "my_song" in one pack collide, and the byte \xe9 at the end of a
  // name disappears. Importing the same folder again is no collision, while another folder with
  // the same code is refused.
  static const std::vector<ImportCase> cases = {
      {"a pack folder given with a trailing slash",
       {{"p/Intro", Plain()}, {"p/Outro", Plain()}}, {}, {"p/"}, {"pack_p_intro", "pack_p_outro"}, 0, {}, {}},
      {"the parent folder of the packs",
       {{"a/Intro", Plain()}, {"b/Outro", Plain()}}, {}, {""}, {"pack_a_intro", "pack_b_outro"}, 0, {}, {}},
      {"packs nested at any depth",
       {{"x/y/deep/Song", Plain()}, {"x/top/Other", Plain()}}, {}, {"x"}, {"pack_deep_song", "pack_top_other"}, 0, {}, {}},
      {"one song folder given itself",
       {{"p/Intro", Plain()}}, {}, {"p/Intro/"}, {"pack_p_intro"}, 0, {}, {}},
      {"one song reached twice in one import",
       {{"p/Intro", Plain()}}, {}, {"p/Intro/..", ""}, {"pack_p_intro"}, 0, {}, {}},
      {"equal song folders in two packs",
       {{"a/Intro", Plain()}, {"b/Intro", Plain()}}, {}, {""}, {"pack_a_intro", "pack_b_intro"}, 0, {}, {}},
      {"a folder named like a built-in song",
       {{"p/sq_rock_01", Plain()}}, {}, {"p"}, {"pack_p_sq_rock_01"}, 0, {}, {}},
      {"two folders of one import with one code",
       {{"p/My Song", Plain()}, {"p/my_song", Plain()}}, {}, {"p"}, {"pack_p_my_song"}, 1,
       {"p/my_song: its code pack_p_my_song is already taken by"}, {}},
      {"a code taken by a song imported from another folder",
       {{"one/p/Intro", Plain()}, {"two/p/Intro", Plain()}}, {"one"}, {"two"}, {"pack_p_intro"}, 1,
       {"two/p/Intro: its code pack_p_intro is already taken by the song imported from"}, {}},
      {"a song imported again keeps its code",
       {{"p/Intro", Plain()}}, {"p"}, {"p"}, {"pack_p_intro"}, 0, {}, {}},
      {"refused songs next to a good one",
       {{"p/Early", Early()}, {"p/Fine", Plain()}, {"p/Broken", BrokenStem()}}, {}, {"p"}, {"pack_p_fine"}, 2,
       {"p/Early: delay -5000 ms moves notes before the start of the music", "p/Broken: "}, {}},
      {"a folder without songs and one that is missing",
       {{"empty/", {}}}, {}, {"empty", "missing"}, {}, 2, {"empty: no song folder", "missing: not a folder"}, {}},
      {"a folder name and a song name that are not UTF-8",
       {{"p/Caf\xe9", Latin1Name()}}, {}, {"p"}, {"pack_p_caf"}, 0, {}, {}},
      {"star phrases read from notes.mid and placed where it has none",
       {{"p/Starred", Starred()}, {"p/Plain", Plain()}}, {}, {"p"}, {"pack_p_starred", "pack_p_plain"}, 0, {},
       // Eight taps and a hold: the phrase marks taps 2 and 3; without one,
       // four phrases from the middle of each quarter mark taps 1-4 and 5-7.
       {{"pack_p_starred", {2, 2, 2}}, {"pack_p_plain", {7, 7, 7}}}},
  };
  return cases;
}
// clang-format on

std::string CaseName(const testing::TestParamInfo<std::size_t>& info) {
  // GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
  // labels must differ in more than punctuation.
  std::string name;
  for (char c : std::string(Cases()[info.param].label))
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

class SongPackImport : public testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("sqg-pack-import-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    // A run that was killed may have left a folder under the same process id.
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::vector<fs::path> Paths(const std::vector<std::string>& args) const {
    std::vector<fs::path> paths;
    // Joined as text so that endings such as "p/" and "p/Intro/.." reach the importer as written.
    // The empty argument is handled apart, since m_root / "" would add a trailing slash.
    for (const std::string& arg : args)
      paths.push_back(arg.empty() ? m_root : fs::path(m_root.string() + "/" + arg));
    return paths;
  }

  fs::path m_root;
};

TEST_P(SongPackImport, ImportsEverySongOnceUnderACodeOfItsOwn) {
  const ImportCase& c = Cases()[GetParam()];
  for (const auto& [path, song] : c.songs) {
    // A path ending in a slash asks for a bare directory, and the SongFolder paired with it is not
    // used.
    if (path.back() == '/') {
      fs::create_directories(m_root / path);
    } else {
      song.Write(m_root / path);
    }
  }
  // Lies under m_root, so TearDown removes it too; for the argument "" it is also inside the tree
  // being imported.
  const fs::path out = m_root / "content";
  if (!c.before.empty()) {
    std::ostringstream ignored;
    // A separate importer object, so the second import can know of these songs only through the
    // content folder.
    ASSERT_EQ(SongPackImporter(out).Import(Paths(c.before), ignored, ignored), 0) << ignored.str();
  }

  std::ostringstream lines, errors;
  EXPECT_EQ(SongPackImporter(out).Import(Paths(c.args), lines, errors), c.refused) << errors.str();
  for (const std::string& error : c.errors)
    EXPECT_NE(errors.str().find(error), std::string::npos) << errors.str();
  if (c.refused == 0) {
    EXPECT_EQ(errors.str(), "");
  }

  // The catalogue, the packages and the song folders hold exactly the songs
  // imported: nothing of a refused song, no staging folder left.
  std::set<std::string> listed, packages, folders;
  const SongDataBase catalogue = SongDataBase::LoadFile(out / SongDataBase::kFileName);
  for (const TrackListInfo& track : catalogue.Tracks()) {
    listed.insert(track.internalCode);
    // The written music lasts 12 s, which leaves a second of slack.
    EXPECT_GT(track.trackData.Duration, 11.0f) << track.internalCode;
  }
  // The directory iterator throws on a missing path, and songs/ may not exist when nothing was
  // imported. The content folder itself is listed below without such a check, so it must exist
  // even after an import that refused everything.
  if (fs::exists(out / "songs")) {
    for (const auto& entry : fs::directory_iterator(out / "songs"))
      packages.insert(entry.path().stem().string());
  }
  for (const auto& entry : fs::directory_iterator(out)) {
    // Any directory besides songs/ counts, so a leftover staging folder would appear as an
    // unexpected code.
    if (entry.is_directory() && entry.path().filename() != "songs")
      folders.insert(entry.path().filename().string());
  }
  EXPECT_EQ(listed, c.codes);
  EXPECT_EQ(packages, c.codes);
  EXPECT_EQ(folders, c.codes);

  std::map<std::string, nlohmann::json> summaries;
  std::istringstream in(lines.str());
  for (std::string line; std::getline(in, line);) {
    // Each output line has to be a complete JSON object; anything else makes parse throw and fails
    // the test.
    const auto summary = nlohmann::json::parse(line);
    summaries[summary.at("code")] = summary;
  }
  for (const auto& [code, summary] : summaries) {
    std::ifstream file(out / code / "song.json");
    const auto description = nlohmann::json::parse(file);
    // An absolute path names the same folder whatever directory a later import is started from.
    EXPECT_TRUE(fs::path(description.at("source").get<std::string>()).is_absolute());
    for (int stars : summary.at("stars"))
      EXPECT_GT(stars, 0) << code << ": the special mode could not be reached";
    if (const auto want = c.stars.find(code); want != c.stars.end()) {
      EXPECT_EQ(summary.at("stars").get<std::vector<int>>(), want->second) << code;
      // Of the rows that list stars, only this song has a phrase in notes.mid. Another such song
      // with a phrase of its own has to be added here.
      const bool derived = code != "pack_p_starred";
      EXPECT_EQ(description.at("starsDerived"), nlohmann::json({derived, derived, derived}))
          << code;
    }
  }
}

// The end of the range is excluded, so the indices run to the last row and a new row is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, SongPackImport, testing::Range<std::size_t>(0, Cases().size()),
                         CaseName);

}  // namespace
}  // namespace sqg
