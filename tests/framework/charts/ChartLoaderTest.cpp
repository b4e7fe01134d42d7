/*
 * Tests the chart loader on JSON text built in memory. One table feeds it broken charts and
 * expects an error that names the note and the fault. The other tests parse a valid chart and
 * check that only chain heads are listed, with the remaining notes reached through their links. A
 * round trip through the writer shows that no compared field is lost or changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/charts/ChartError.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartStats.hpp"
#include "framework/charts/ChartWriter.hpp"

namespace sqg {
namespace {

// A note line with every key; `extra` replaces keys (later keys win in the
// parser, so a JSON object literal with a repeated key works as an override).
std::string Note(int id, int string, double time, const std::string& extra = "",
                 const char* type = "NoteNormal") {
  // The defaults come first and extra last, so that extra wins. It holds bare key and value pairs
  // such as "noteIdTo":2, without a leading comma. A time is written with six decimals, 1.25 as
  // 1.250000.
  return "{\"id\":" + std::to_string(id) + ",\"stringPos\":" + std::to_string(string) +
         ",\"time\":" + std::to_string(time) + ",\"type\":\"" + type +
         "\",\"duration\":0,\"attribute\":\"None\",\"noteIdTo\":0," + "\"noteParentId\":0" +
         (extra.empty() ? "" : "," + extra) + "}";
}

// Joins the notes in the order given. That order matters, because the loader rejects a head that
// is earlier than the one before it.
std::string Chart(std::initializer_list<std::string> notes) {
  std::string text = "{\"versionName\":\"HardDifficulty\",\"notes\":[";
  bool first = true;
  for (const auto& n : notes) {
    text += (first ? "" : ",") + n;
    first = false;
  }
  return text + "]}";
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BrokenCase {
  const char* label;
  std::string text;
  const char* messagePart;
};

class BrokenCharts : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCharts, AreRejectedNamingTheNoteAndFault) {
  // Only ChartError counts as a rejection; any other exception type fails the test.
  try {
    ChartLoader().Parse(GetParam().text);
    FAIL() << "accepted";
  } catch (const ChartError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
  }
}

// Links must agree at both ends: noteIdTo on one note needs the matching noteParentId on the
// other. Id 0 stands for no link, so a note with that id can't be part of a chain. The cycle case
// puts an ordinary note first, so the loader has a head and must still notice the ring that no
// head leads to. 1e300 is a valid double but too large for a float, which makes it the infinite
// time. A note without a usable id is named by its index instead.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenCharts,
    testing::Values(
        BrokenCase{"notJson", "{\"notes\": [", "not valid JSON"},
        BrokenCase{"noNotes", "{\"versionName\":\"x\"}", "'notes' array"},
        BrokenCase{"unsortedHeads", Chart({Note(1, 0, 2.0), Note(2, 1, 1.0)}),
                   "note 2: time 1 is before"},
        BrokenCase{"childNotMatched", Chart({Note(1, 0, 1.0, "\"noteIdTo\":2"), Note(2, 0, 1.5)}),
                   "note 1: noteIdTo 2 is not matched"},
        BrokenCase{"parentNotMatched",
                   Chart({Note(1, 0, 1.0), Note(2, 0, 1.5, "\"noteParentId\":1")}),
                   "note 2: noteParentId 1 is not matched"},
        BrokenCase{"danglingChild", Chart({Note(1, 0, 1.0, "\"noteIdTo\":9")}),
                   "note 1: noteIdTo 9 names no note"},
        BrokenCase{"danglingParent", Chart({Note(1, 0, 1.0, "\"noteParentId\":9")}),
                   "note 1: noteParentId 9 names no note"},
        BrokenCase{"cycle",
                   Chart({Note(5, 0, 0.5), Note(1, 0, 1.0, "\"noteIdTo\":2,\"noteParentId\":2"),
                          Note(2, 0, 1.5, "\"noteIdTo\":1,\"noteParentId\":1")}),
                   "note 1: cyclic link"},
        BrokenCase{"selfLink", Chart({Note(3, 0, 1.0, "\"noteIdTo\":3,\"noteParentId\":3")}),
                   "note 3: cyclic link"},
        BrokenCase{"duplicateId", Chart({Note(4, 0, 1.0), Note(4, 1, 2.0)}),
                   "note 4: duplicate id"},
        BrokenCase{
            "zeroIdLinked",
            Chart({Note(0, 0, 1.0, "\"noteIdTo\":2"), Note(2, 0, 1.5, "\"noteParentId\":0")}),
            "note 0: a linked note needs a non-zero id"},
        BrokenCase{"stringTooHigh", Chart({Note(1, 3, 1.0)}), "note 1: string 3 is outside 0..2"},
        BrokenCase{"stringNegative", Chart({Note(1, -1, 1.0)}),
                   "note 1: string -1 is outside 0..2"},
        BrokenCase{"negativeTime", Chart({Note(1, 0, -0.5)}), "note 1: negative time"},
        BrokenCase{"negativeDuration", Chart({Note(1, 0, 1.0, "\"duration\":-1")}),
                   "note 1: negative duration"},
        BrokenCase{"infiniteTime", Chart({Note(1, 0, 1.0, "\"time\":1e300")}),
                   "note 1: time is not a finite number"},
        BrokenCase{"unknownType", Chart({Note(1, 0, 1.0, "", "NoteHuge")}),
                   "note 1: unknown type 'NoteHuge'"},
        BrokenCase{"attributeWrongCase", Chart({Note(1, 0, 1.0, "\"attribute\":\"fire\"")}),
                   "note 1: unknown attribute 'fire'"},
        BrokenCase{"idNotInteger",
                   Chart({"{\"id\":1.5,\"stringPos\":0,\"time\":1,\"type\":\"NoteNormal\"}"}),
                   "note at index 0: 'id' must be an integer"},
        BrokenCase{"missingTime", Chart({"{\"id\":7,\"stringPos\":0,\"type\":\"NoteNormal\"}"}),
                   "note 7: missing 'time'"}),
    [](const auto& row) { return std::string(row.param.label); });

// Heads at 1, 2, 3, 4 s: a chain on one string (1 -> 2 -> 3), a chain that
// slides over two strings (10 -> 11), a star and a hold.
const std::string kValidChart = Chart({
    Note(1, 0, 1.0, "\"noteIdTo\":2"),
    Note(2, 0, 1.25, "\"noteIdTo\":3,\"noteParentId\":1", "NoteNode"),
    Note(3, 0, 1.5, "\"noteParentId\":2,\"attribute\":\"Fire\"", "NoteNode"),
    Note(10, 1, 2.0, "\"noteIdTo\":11", "NoteStar"),
    Note(20, 2, 3.0, "\"attribute\":\"Splash\"", "NoteStar"),
    Note(11, 2, 2.5, "\"noteParentId\":10", "NoteNode"),
    Note(30, 1, 4.0, "\"duration\":1.75", "NoteLarge"),
});

TEST(ChartLoader, BuildsHeadsInFileOrderAndLinksChains) {
  const TrackLevelVersion chart = ChartLoader().Parse(kValidChart);
  // Seven notes are in the file, but 2, 3 and 11 are children and appear only in their chains.
  // Note 11 stands after head 20 with an earlier time, which is accepted because only heads have
  // to be in time order.
  ASSERT_EQ(chart.Notes.size(), 4u);
  EXPECT_EQ(chart.VersionName.Name(), "HardDifficulty");
  EXPECT_EQ(chart.Notes[0]->id, 1);
  EXPECT_EQ(chart.Notes[1]->id, 10);
  EXPECT_EQ(chart.Notes[2]->id, 20);
  EXPECT_EQ(chart.Notes[3]->id, 30);

  const auto chain = chart.Notes[0]->GetChildsInOrder();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0]->id, 2);
  EXPECT_EQ(chain[1]->id, 3);
  // The parent link is a weak pointer and has to be locked; it names the previous note in the
  // chain, here 2, not the head.
  EXPECT_EQ(chain[1]->NoteParent.lock(), chain[0]);
  EXPECT_EQ(chain[1]->NoteAttribute(), NoteAttribute::Fire);
  // Notes 1, 2 and 3 all lie on string 0, while the chain from 10 on string 1 goes on to 11 on
  // string 2.
  EXPECT_FALSE(chart.Notes[0]->IsChildInOtherString());
  EXPECT_TRUE(chart.Notes[1]->IsChildInOtherString());
  EXPECT_TRUE(chart.Notes[1]->isStarNote());
  EXPECT_FLOAT_EQ(chart.Notes[3]->duration, 1.75f);
  // The total includes children. Note 10 counts twice, as a chain and as a star; note 30 is a hold
  // through its duration of 1.75.
  EXPECT_EQ(ChartStats::Of(chart).ToString(), "7 notes (2 chains, 2 stars, 1 holds)");
}

TEST(ChartLoader, WriterOutputReadsBackToTheSameChart) {
  const TrackLevelVersion chart = ChartLoader().Parse(kValidChart);
  const std::string written = ChartWriter::Write(chart);
  const TrackLevelVersion again = ChartLoader().Parse(written);
  // Equal text alone would not reveal a field that the writer leaves out both times, so the notes
  // are also compared field by field below.
  EXPECT_EQ(ChartWriter::Write(again), written);

  // Lists each head followed by its chain, so that equal charts give equal positions. The pointers
  // are borrowed and valid only while the chart lives.
  auto flatten = [](const TrackLevelVersion& c) {
    std::vector<const NoteData*> all;
    for (const auto& head : c.Notes) {
      all.push_back(head.get());
      for (const auto& n : head->GetChildsInOrder()) all.push_back(n.get());
    }
    return all;
  };
  const auto a = flatten(chart), b = flatten(again);
  // Stops the test on a mismatch, since the loop indexes both lists by the size of the first.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->id, b[i]->id);
    EXPECT_EQ(a[i]->stringPos, b[i]->stringPos);
    EXPECT_EQ(a[i]->time, b[i]->time);  // exact: floats survive the text form
    EXPECT_EQ(a[i]->type, b[i]->type);
    EXPECT_EQ(a[i]->duration, b[i]->duration);
    EXPECT_EQ(a[i]->attribute, b[i]->attribute);
    EXPECT_EQ(a[i]->noteIdTo, b[i]->noteIdTo);
    EXPECT_EQ(a[i]->noteParentId, b[i]->noteParentId);
  }
}

TEST(ChartLoader, OptionalKeysDefaultAndEmptyChartLoads) {
  // Written by hand because Note() always puts in the optional keys. Id 0 is accepted here since
  // the note has no links.
  const auto chart =
      ChartLoader().Parse(Chart({"{\"id\":0,\"stringPos\":1,\"time\":0,\"type\":\"NoteNormal\"}"}));
  ASSERT_EQ(chart.Notes.size(), 1u);
  EXPECT_EQ(chart.Notes[0]->attribute, "None");
  EXPECT_TRUE(chart.Notes[0]->isNormalNote());
  // An empty notes array is a valid chart, unlike a missing one, which the table above expects to
  // be rejected.
  EXPECT_TRUE(ChartLoader().Parse("{\"notes\":[]}").Notes.empty());
}

}  // namespace
}  // namespace sqg
