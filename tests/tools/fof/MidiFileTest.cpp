#include <gtest/gtest.h>

#include "tests/tools/fof/MidiWriter.hpp"
#include "tools/fof/MidiFile.hpp"

namespace sqg {
namespace {

using test::MidiWriter;

TEST(MidiFile, HonoursTempoChangesAndRunningStatus) {
  MidiWriter w(1, 480);
  // 120 bpm for two beats (1 s), then 60 bpm.
  w.Track().Tempo(0, 500000).Tempo(960, 1000000);
  w.Track("PART GUITAR")
      .On(0, 60)
      .Event(240, 0, 60, 0)   // running status: note-on with velocity 0 ends it
      .Event(720, 0, 62, 90)  // still running status: a new note at tick 960
      .Off(480, 62)
      .Event(0, 0, 64, 0);  // running status after a note-off: another note-off, ignored
  const MidiFile midi = MidiFile::Read(w.Bytes());

  ASSERT_EQ(midi.Tracks().size(), 2u);
  const MidiTrack& guitar = midi.Tracks()[1];
  EXPECT_EQ(guitar.name, "PART GUITAR");
  ASSERT_EQ(guitar.notes.size(), 2u);
  EXPECT_EQ(guitar.notes[0].key, 60);
  EXPECT_EQ(guitar.notes[0].endTick, 240);
  EXPECT_EQ(guitar.notes[1].key, 62);
  EXPECT_EQ(guitar.notes[1].velocity, 90);
  EXPECT_EQ(guitar.notes[1].startTick, 960);

  EXPECT_DOUBLE_EQ(midi.TickToSeconds(240), 0.25);
  EXPECT_DOUBLE_EQ(midi.TickToSeconds(960), 1.0);
  EXPECT_DOUBLE_EQ(midi.TickToSeconds(1440), 2.0);
}

TEST(MidiFile, RefusesBrokenData) {
  const auto good = MidiWriter(0).Track().On(0, 60).Off(100, 60).Bytes();
  struct Case {
    const char* name;
    std::vector<std::byte> data;
  };
  std::vector<Case> cases{
      {"empty", {}},
      {"not midi", std::vector<std::byte>(20, std::byte{'x'})},
      {"truncated track", std::vector<std::byte>(good.begin(), good.end() - 6)},
  };
  auto noStatus =
      MidiWriter(0).Track().Event(0, 0, 60, 100).Bytes();  // data byte with no status before it
  cases.push_back({"data without status", noStatus});
  auto format2 = good;
  format2[9] = std::byte{2};
  cases.push_back({"format 2", format2});
  for (const Case& c : cases) {
    EXPECT_THROW(MidiFile::Read(c.data), MidiError) << c.name;
  }
}

}  // namespace
}  // namespace sqg
