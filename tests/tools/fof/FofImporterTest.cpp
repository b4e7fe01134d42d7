/*
 * Checks how FofImporter turns guitar keys in MIDI data into charts on three strings, and how it
 * reads a whole song folder. Song() supplies a writer whose tempo track is already in place, so a
 * test adds one guitar track and divides its tick sums by 480 to get seconds. The first two tests
 * pass bytes straight to ChartsFromMidi with a delay in seconds. The FofFolder tests put the same
 * kind of bytes on disk and go through ImportFolder, where song.ini gives the delay in
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/tools/fof/MidiWriter.hpp"
#include "tools/fof/FofImporter.hpp"

namespace sqg {
namespace {

using test::MidiWriter;

// 60 bpm, 480 ticks per beat: one beat is one second.
MidiWriter Song() {
  MidiWriter w(1, 480);
  w.Track().Tempo(0, 1000000);
  return w;
}

std::vector<int> Strings(const ImportedChart& chart) {
  std::vector<int> s;
  for (const ImportedNote& n : chart.notes) s.push_back(n.stringPos);
  return s;
}

TEST(FofImporter, FoldsFretsChordsSustainsAndStarPhrasesOntoThreeStrings) {
  MidiWriter w = Song();
  w.Track("PART GUITAR")
      .On(0, 103)  // star-power phrase over the first two beats
      .On(0, 60)
      .Off(120, 60)  // fret 0 at 0 s
      .On(360, 61)
      .Off(120, 61)  // fret 1 at 1 s: a new fret moves to a new string
      .Off(240, 103)
      .On(120, 60)
      .On(0, 64)
      .Off(960, 60)
      .Off(0, 64)  // chord 0+4 held two beats at 2 s
      .On(0, 63)
      .Off(120, 63)  // fret 3 at 4 s
      .On(0, 84)
      .Off(120, 84)  // hard only from here on
      .On(120, 85)
      .Off(120, 85);
  // The deltas add up to easy notes at ticks 0, 480, 960, 960 and 1920, so 0, 1, 2, 2 and 4 s
  // before the 0.5 s delay. Key 103 is released at tick 840, which leaves the chord at 960 outside
  // the phrase.
  const auto charts = FofImporter::ChartsFromMidi(MidiFile::Read(w.Bytes()), 0.5);
  const ImportedChart& easy = charts[0];

  ASSERT_EQ(easy.notes.size(), 5u);
  EXPECT_DOUBLE_EQ(easy.notes[0].time, 0.5) << "delay shifts notes later";
  EXPECT_EQ(Strings(easy), (std::vector<int>{0, 1, 0, 2, 1}));
  EXPECT_EQ(easy.notes[0].kind, ImportedNoteKind::Star);
  EXPECT_EQ(easy.notes[1].kind, ImportedNoteKind::Star);
  EXPECT_EQ(easy.notes[2].kind, ImportedNoteKind::Large);
  EXPECT_EQ(easy.notes[3].kind, ImportedNoteKind::Large);
  // 960 ticks at 480 a second; the delay moves a note but does not lengthen it.
  EXPECT_DOUBLE_EQ(easy.notes[2].duration, 2.0);
  EXPECT_EQ(easy.notes[2].time, easy.notes[3].time);
  EXPECT_EQ(easy.notes[4].kind, ImportedNoteKind::Normal);
  EXPECT_EQ(easy.StarCount(), 2);
  EXPECT_EQ(easy.HoldCount(), 2);
  EXPECT_FALSE(easy.derived);
}

TEST(FofImporter, DerivesAMissingDifficultyFromTheNearestHarderOneThinned) {
  MidiWriter w = Song();
  // Has to be a reference: Track() returns the writer itself, and notes added to a copy would be
  // absent from w.Bytes().
  auto& t = w.Track("PART GUITAR");
  // Hard only: a note every 0.125 s for two seconds (frets cycling).
  for (int i = 0; i < 16; ++i) t.On(i == 0 ? 0 : 40, 84 + i % 5).Off(20, 84 + i % 5);
  const auto charts = FofImporter::ChartsFromMidi(MidiFile::Read(w.Bytes()), 0.0);

  EXPECT_EQ(charts[2].notes.size(), 16u);
  EXPECT_FALSE(charts[2].derived);
  for (std::size_t d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    const ImportedChart& c = charts[d];
    EXPECT_TRUE(c.derived);
    // With fewer than two notes the loop below would compare nothing and pass.
    ASSERT_GT(c.notes.size(), 1u);
    EXPECT_LT(c.notes.size(), 16u);
    // Source notes start every 60 ticks, or 0.125 s, so the closest spacing on that grid that
    // passes is 0.375 s for charts[0] and 0.25 s for charts[1].
    const double gap = d == 0 ? 0.3 : 0.2;
    for (std::size_t i = 1; i < c.notes.size(); ++i)
      EXPECT_GT(c.notes[i].time - c.notes[i - 1].time, gap);
  }
}

class FofFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    m_root = std::filesystem::temp_directory_path() / ("sqg-fof-" + std::to_string(::getpid()));
    m_dir = m_root / "My Pack";
    std::filesystem::create_directories(m_dir / "My Song!");
    std::ofstream(m_dir / "My Song!" / "song.ini")
        << "\xEF\xBB\xBF[Song]\nname = My Song\nartist = Someone\ngenre = rock\ndelay = 250\n";
    std::ofstream(m_dir / "My Song!" / "song.ogg") << "not really audio";
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  // SetUp leaves notes.mid out, so a test calls this before ImportFolder. The stream closes on
  // return, which flushes the bytes before they are read.
  void WriteMidi(const std::vector<std::byte>& bytes) {
    std::ofstream out(m_dir / "My Song!" / "notes.mid", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path m_root;
  std::filesystem::path m_dir;
};

TEST_F(FofFolder, ReadsSongIniAndAppliesItsDelay) {
  WriteMidi(Song().Track("PART GUITAR").On(480, 72).Off(120, 72).Bytes());
  const FofSong song = FofImporter::ImportFolder(m_dir / "My Song!");
  EXPECT_EQ(song.code, "pack_my_pack_my_song");
  EXPECT_EQ(song.name, "My Song");
  EXPECT_EQ(song.artist, "Someone");
  EXPECT_EQ(song.genre, "rock");
  EXPECT_EQ(song.audioFiles, std::vector<std::string>{"song.ogg"});
  ASSERT_EQ(song.charts[1].notes.size(), 1u);
  EXPECT_DOUBLE_EQ(song.charts[1].notes[0].time, 1.25);
}

TEST_F(FofFolder, BrokenMidiFailsWithAClearMessage) {
  auto bytes = Song().Track("PART GUITAR").On(0, 60).Off(100, 60).Bytes();
  // Cuts the four-byte end-of-track event and the last byte of the note-off, while the track
  // header still announces the full length.
  bytes.resize(bytes.size() - 5);
  WriteMidi(bytes);
  try {
    FofImporter::ImportFolder(m_dir / "My Song!");
    FAIL() << "expected a failure";
  } catch (const FofImportError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.mid"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace sqg
