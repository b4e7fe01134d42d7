/*
 * Checks how a note is classified from its type text and link ids, how linked notes are walked and
 * freed, how a chart behaves when it grows under a reader, and how notes are ordered by time.
 * MakeNote sets ids but leaves the NoteChild and NoteParent pointers alone, so the table of kinds
 * rests on text and ids, while the chain tests join the pointers by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "framework/charts/NoteBaseScriptComparer.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/charts/TrackLevelVersion.hpp"

namespace sqg {
namespace {

std::shared_ptr<NoteData> MakeNote(const char* typeText, int to = 0, int parent = 0) {
  auto note = std::make_shared<NoteData>();
  note->type = TextRecord("SomeType", typeText);
  note->noteIdTo = to;
  note->noteParentId = parent;
  return note;
}

// One row of input and the eight answers expected for it. Zero means no link: a next id without a
// parent makes a start, a parent without a next id makes a finish, and both make a middle node. So
// "large" with 3 and 1 is a connected node, but neither start nor finish. A linked "normal" stops
// being a normal note and is not counted, while linked stars and large notes keep their kind and
// count.
struct KindCase {
  const char* label;
  const char* typeText;
  int noteIdTo;
  int noteParentId;
  bool normal, large, star, start, finish, node, connected, countable;
};

class NoteKinds : public testing::TestWithParam<KindCase> {};

TEST_P(NoteKinds, PredicatesFollowTypeTextAndLinks) {
  const KindCase& c = GetParam();
  auto note = MakeNote(c.typeText, c.noteIdTo, c.noteParentId);
  EXPECT_EQ(note->isNormalNote(), c.normal);
  EXPECT_EQ(note->isLargeNote(), c.large);
  EXPECT_EQ(note->isStarNote(), c.star);
  EXPECT_EQ(note->isStartConnectedNode(), c.start);
  EXPECT_EQ(note->isFinishConnectedNote(), c.finish);
  EXPECT_EQ(note->isNode(), c.node);
  EXPECT_EQ(note->IsConnected(), c.connected);
  EXPECT_EQ(note->IsCountableNote(), c.countable);
}

// label, type, to, parent | normal large star start finish node connected countable
INSTANTIATE_TEST_SUITE_P(
    Table, NoteKinds,
    testing::Values(
        KindCase{"normal", "normal", 0, 0, true, false, false, false, false, false, false, true},
        KindCase{"normalMixedCase", "NorMAL", 0, 0, true, false, false, false, false, false, false,
                 true},
        KindCase{"normalWithTrailingText", "normals", 0, 0, false, false, false, false, false,
                 false, false, false},
        KindCase{"star", "star", 0, 0, false, false, true, false, false, false, false, true},
        KindCase{"large", "large", 0, 0, false, true, false, false, false, false, false, true},
        KindCase{"normalHead", "normal", 2, 0, false, false, false, true, false, false, true,
                 false},
        KindCase{"starHead", "star", 2, 0, false, false, true, true, false, false, true, true},
        KindCase{"largeMiddle", "large", 3, 1, false, true, false, false, false, true, true, true},
        KindCase{"nodeLast", "node", 0, 2, false, false, false, false, true, true, true, false},
        KindCase{"connectedHead", "connected", 5, 0, false, false, false, true, false, false, true,
                 false}),
    [](const auto& row) { return std::string(row.param.label); });

// An unknown name throws instead of falling back to a default. This is stricter than the type
// text, where "NorMAL" is accepted.
TEST(NoteData, AttributeNamesAreCaseSensitive) {
  auto note = MakeNote("normal");
  note->attribute = "Fire";
  EXPECT_EQ(note->NoteAttribute(), NoteAttribute::Fire);
  note->attribute = "SuperRay";
  EXPECT_EQ(note->NoteAttribute(), NoteAttribute::SuperRay);
  note->attribute = "fire";
  EXPECT_THROW(note->NoteAttribute(), std::invalid_argument);
}

TEST(NoteData, ChildsInOrderListOnlyTheNotesAfterThisOne) {
  auto head = MakeNote("normal", 2, 0);
  auto middle = MakeNote("node", 3, 1);
  auto last = MakeNote("node", 0, 2);
  // The ids agree with the links given above: head points to 2, which is middle, and middle points
  // to 3, which is last.
  head->id = 1, middle->id = 2, last->id = 3;
  head->NoteChild = middle, middle->NoteParent = head;
  middle->NoteChild = last, last->NoteParent = middle;
  // Only last moves to another string, so middle is the one note whose next note lies elsewhere.
  // Last has no next note and must answer false.
  last->stringPos = 2;

  EXPECT_EQ(head->GetChildsInOrder(), (std::vector<std::shared_ptr<NoteData>>{middle, last}));
  EXPECT_EQ(middle->GetChildsInOrder(), (std::vector<std::shared_ptr<NoteData>>{last}));
  EXPECT_TRUE(last->GetChildsInOrder().empty());
  EXPECT_FALSE(head->IsChildInOtherString());
  EXPECT_TRUE(middle->IsChildInOtherString());
  EXPECT_FALSE(last->IsChildInOtherString());
}

TEST(NoteData, LongChainIsReleasedWithoutDeepRecursion) {
  auto head = MakeNote("normal");
  // A raw pointer walks the end of the chain, so each note is owned by the one before it and
  // resetting head releases them all.
  NoteData* tail = head.get();
  for (int i = 0; i < 500000; ++i) {
    tail->NoteChild = MakeNote("node");
    tail = tail->NoteChild.get();
  }
  head.reset();  // would overflow the stack if each destructor recursed
  SUCCEED();
}

TEST(TrackLevelVersion, AddedNoteIsSeenByAReaderWalkingByIndex) {
  TrackLevelVersion chart;
  chart.AddNote(MakeNote("normal"));
  std::size_t seen = 0;
  for (std::size_t i = 0; i < chart.Notes.size(); ++i) {
    ++seen;
    // Adding on the first pass only lets the loop end. The size is read again on each pass, so it
    // goes from 1 to 2 and the new note is visited.
    if (i == 0) chart.AddNote(MakeNote("star"));
  }
  EXPECT_EQ(seen, 2u);
}

struct FakeNoteObject {
  std::shared_ptr<NoteData> data;
  const NoteData& Note() const { return *data; }
};

// NaN compares false with everything, so a plain less-than would call it equal to every time and
// give sorting an inconsistent order. Here NaN comes before numbers and equals another NaN.
TEST(NoteBaseScriptComparer, OrdersByTimeWithNaNFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y;
    int expected;
  } cases[] = {{1.0f, 2.0f, -1}, {2.0f, 1.0f, 1}, {1.5f, 1.5f, 0},
               {nan, 0.0f, -1},  {0.0f, nan, 1},  {nan, nan, 0}};
  for (const Case& c : cases) {
    FakeNoteObject x{MakeNote("normal")}, y{MakeNote("normal")};
    x.data->time = c.x;
    y.data->time = c.y;
    EXPECT_EQ(NoteBaseScriptComparer::Compare(x, y), c.expected) << c.x << " vs " << c.y;
    EXPECT_EQ(NoteBaseScriptComparer::Compare(&x, &y), c.expected) << c.x << " vs " << c.y;
  }
}

}  // namespace
}  // namespace sqg
