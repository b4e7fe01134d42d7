/*
 * Tests the objects that travel on the neck, from spawning to their return to a pool. A scene is
 * opened or started on a small chart, the spawner creates what falls within its look-ahead, and
 * the tests read its list of used notes, query it by time window, or run the play on to see notes
 * pulse, be missed and be recycled. Fret bars are checked in the same way. The tests at the end
 * cover the separate, process-wide registry of utility pools, which needs no scene but has to be
 * cleared around use.
 */
#include <gtest/gtest.h>

#include "engine/di/MemoryPool.hpp"
#include "framework/charts/NoteData.hpp"
#include "gameplay/engine/BaseMastil.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteConnected.hpp"
#include "gameplay/notes/NoteLarge.hpp"
#include "gameplay/notes/NoteNormal.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/native/INativeBridge.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::GameSceneFixture;
using testing::Notes;

// Builds the scene and runs one count-in frame: the look-ahead is spawned at track time 0.
void Open(GameSceneFixture& play) {
  play.Open();
  play.Frame();
}

// The look-ahead is 5 s with its far edge included: at track time 0 the two notes at 5.0 are
// spawned and the one at 5.01 has to wait.
TEST(NotesSpawnerTest, CountInSpawnsTheLookAheadInclusiveInChartOrder) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}},
                               {{"id", 2}, {"stringPos", 1}, {"time", 5.0}},
                               {{"id", 3}, {"stringPos", 2}, {"time", 5.0}},
                               {{"id", 4}, {"stringPos", 0}, {"time", 5.01}}}));
  Open(play);
  const auto& used = play.scene->Spawner().NotesUsed();
  ASSERT_EQ(used.size(), 3U);
  EXPECT_EQ(used[1]->Note().id, 2);
  EXPECT_EQ(used[2]->Note().id, 3);
  // Object names carry a running spawn number, which here happens to equal the chart id.
  EXPECT_EQ(used[2]->Name(), "Note - 3");
  EXPECT_EQ(play.scene->Spawner().LastNotePuted(), 3);
}

TEST(NotesSpawnerTest, QueriesUseInclusiveWindowsAndSkipTouchedNotes) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 9.7}},
                               {{"id", 2}, {"stringPos", 0}, {"time", 10.0}},
                               {{"id", 4}, {"stringPos", 1}, {"time", 10.0}},
                               {{"id", 3}, {"stringPos", 0}, {"time", 10.25}}}));
  Open(play);
  auto& spawner = play.scene->Spawner();
  // Called directly, without running the play there: at 6.0 the look-ahead reaches 11.0 and so
  // covers all four notes.
  spawner.Update(6.0F);
  auto ids = [](const std::vector<NoteBaseScript*>& notes) {
    std::vector<int> out;
    for (auto* n : notes) out.push_back(n->Note().id);
    return out;
  };
  // The arguments are time, string, reach back and reach forward. The window is 9.7 to 10.25, so
  // notes 1 and 3 sit right on its edges and still count; note 4 is on another string.
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.0F, 0, 0.3F, 0.25F)), (std::vector<int>{1, 2, 3}));
  spawner.NotesUsed()[1]->isTouched = true;
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.0F, 0, 0.3F, 0.25F)), (std::vector<int>{1, 3}));
  // This query is strict: note 4 at exactly 10.0 is left out although it is untouched.
  EXPECT_EQ(ids(spawner.GetNotesBeforeTime(10.0F)), (std::vector<int>{1}));
  // The overload without a string covers all strings and, unlike the one above, still reports note
  // 2 after it was touched. With no reach either way, it finds just the notes at exactly 10.0.
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.0F, 0.0F, 0.0F)), (std::vector<int>{2, 4}));
}

// A chain's members are spawned with its head, before notes listed between
// them: a window answers in spawn order (a press takes the first), whatever
// the notes' times, and a note that has gone is no longer in any answer.
TEST(NotesSpawnerTest, QueriesAnswerInSpawnOrderAndForgetNotesThatWent) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 10.0}, {"type", "NoteConnected"}, {"noteIdTo", 2}},
       {{"id", 5}, {"stringPos", 0}, {"time", 10.25}},
       {{"id", 2},
        {"stringPos", 0},
        {"time", 10.3},
        {"type", "NoteNode"},
        {"noteIdTo", 3},
        {"noteParentId", 1}},
       {{"id", 3}, {"stringPos", 0}, {"time", 10.6}, {"type", "NoteNode"}, {"noteParentId", 2}},
       {{"id", 6}, {"stringPos", 1}, {"time", 10.3}}}));
  Open(play);
  auto& spawner = play.scene->Spawner();
  spawner.Update(10.0F);
  auto ids = [](const std::vector<NoteBaseScript*>& notes) {
    std::vector<int> out;
    for (auto* n : notes) out.push_back(n->Note().id);
    return out;
  };
  // Searches the live list on each call, so it gives nullptr for a note that has gone. Fetch the
  // pointer right before using it.
  auto byId = [&](int id) {
    for (NoteBaseScript* n : spawner.NotesUsed())
      if (n->Note().id == id) return n;
    return static_cast<NoteBaseScript*>(nullptr);
  };
  // Note 5 stands second in the chart but fourth here, because spawning head 1 brought 2 and 3
  // along first.
  ASSERT_EQ(ids(spawner.NotesUsed()), (std::vector<int>{1, 2, 3, 5, 6}));
  // The fields are ordered time, back, forward, string, while the query takes the string second.
  struct Case {
    float time, back, forward;
    int string;
    std::vector<int> ids;
  };
  // In the first case the window 10.2 to 10.4 holds note 2 at 10.3 and note 5 at 10.25. Note 2
  // comes first although it is due later. The second window, 9.95 to 10.65, takes in all of string
  // 0.
  const std::vector<Case> cases = {
      {10.3F, 0.1F, 0.1F, 0, {2, 5}}, {10.3F, 0.35F, 0.35F, 0, {1, 2, 3, 5}},
      {10.25F, 0.0F, 0.0F, 0, {5}},   {10.3F, 0.1F, 0.1F, 1, {6}},
      {10.3F, 0.1F, 0.1F, 2, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(spawner.GetNoteBetweenTime(c.time, c.string, c.back, c.forward)), c.ids)
        << c.time << " string " << c.string;
  }
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.3F, 0.1F, 0.1F)), (std::vector<int>{2, 5, 6}));
  // Note 3 at 10.6 is not yet before 10.5, so one member is missing while the rest of its chain is
  // reported.
  EXPECT_EQ(ids(spawner.GetNotesBeforeTime(10.5F)), (std::vector<int>{1, 2, 5, 6}));

  // Disposing takes effect at once: no frame is run before the queries are repeated.
  byId(5)->Dispose();
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.3F, 0, 0.1F, 0.1F)), (std::vector<int>{2}));
  EXPECT_EQ(ids(spawner.NotesUsed()), (std::vector<int>{1, 2, 3, 6}));
  byId(2)->Dispose();
  byId(6)->Dispose();
  EXPECT_EQ(ids(spawner.NotesUsed()), (std::vector<int>{1, 3}));
  // The wide window spans the gaps left by notes 2, 5 and 6, so a stale entry would show up here.
  EXPECT_EQ(ids(spawner.GetNoteBetweenTime(10.3F, 0.35F, 0.35F)), (std::vector<int>{1, 3}));
}

TEST(NotesSpawnerTest, ResetReturnsEveryObjectAndNamesGoOnCounting) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 1.0}},
       {{"id", 2}, {"stringPos", 1}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 1}}}));
  Open(play);
  auto& spawner = play.scene->Spawner();
  ASSERT_EQ(spawner.NotesUsed().size(), 2U);
  // Gives the used notes back to their pools: one tap to pool 0 and one hold to pool 1, which are
  // then full again at 50 and 15.
  spawner._Reset();
  EXPECT_TRUE(spawner.NotesUsed().empty());
  EXPECT_EQ(play.scene->Pool(0).NumInactive(), 50U);
  EXPECT_EQ(play.scene->Pool(1).NumInactive(), 15U);
  spawner.Update(0.0F);
  // Both notes are spawned again from the start of the chart, but the spawn number carries on
  // after the two already given out, so the first is now 3.
  EXPECT_EQ(spawner.NotesUsed().front()->Name(), "Note - 3");
}

TEST(NotesSpawnerTest, APoolGrowsWhenEveryObjectIsInUse) {
  nlohmann::json notes = nlohmann::json::array();
  // Twenty holds from 1.0 to 2.9 s all fall within the first look-ahead, five more than the 15
  // objects the hold pool starts with.
  for (int i = 0; i < 20; ++i) {
    notes.push_back(
        {{"id", i + 1}, {"stringPos", i % 3}, {"time", 1.0 + 0.1 * i}, {"type", "NoteLarge"}});
  }
  GameSceneFixture play(notes);
  Open(play);
  EXPECT_EQ(play.scene->Spawner().NotesUsed().size(), 20U);
  // The pool grew just as far as needed, with no spare objects.
  EXPECT_EQ(play.scene->Pool(1).NumTotal(), 20U);
}

TEST(NoteConnectedTest, HeadSpawnsTheChainAndDrawsItsLine) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 1.0}, {"type", "NoteConnected"}, {"noteIdTo", 2}},
       {{"id", 2},
        {"stringPos", 1},
        {"time", 1.5},
        {"type", "NoteNode"},
        {"noteIdTo", 3},
        {"noteParentId", 1}},
       {{"id", 3}, {"stringPos", 2}, {"time", 2.0}, {"type", "NoteNode"}, {"noteParentId", 2}}}));
  Open(play);
  const auto& used = play.scene->Spawner().NotesUsed();
  ASSERT_EQ(used.size(), 3U);
  auto* head = used[0]->AsConnected();
  ASSERT_NE(head, nullptr);
  // The members are linked both ways: each one's child is the next in the chain, and a member's
  // parent the one before it. The head has no parent.
  EXPECT_EQ(head->child(), used[1]);
  EXPECT_EQ(head->child()->child(), used[2]);
  EXPECT_EQ(used[2]->AsConnected()->parent(), used[1]);
  EXPECT_EQ(head->parent(), nullptr);
  const auto& points = head->LinePoints();
  // The head gives one point and each of the two followers three equal ones: 1 + 3 * 2 = 7. Code
  // that reads the line must expect these repeats.
  ASSERT_EQ(points.size(), 7U);
  const float x0 = play.scene->Mastil().Strings[0]->GetTransform().Position().x;
  // Points are relative to the head: x is the distance between strings, and y is the time after
  // the head at 10 units a second, so 0.5 s gives 5 and 1 s gives 10.
  const Vector3 first{play.scene->Mastil().Strings[1]->GetTransform().Position().x - x0, 5.0F,
                      0.0F};
  const Vector3 second{play.scene->Mastil().Strings[2]->GetTransform().Position().x - x0, 10.0F,
                       0.0F};
  EXPECT_EQ(points[0], Vector3::Zero());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)], first);
  for (int i = 4; i <= 6; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)], second);
  EXPECT_TRUE(head->ImageVisible());
  // Followers show neither an image nor a line of their own; the head's line draws the whole
  // chain.
  EXPECT_FALSE(used[1]->ImageVisible());
  EXPECT_FALSE(used[1]->AsConnected()->LineActive());
}

TEST(NoteObjectTest, StarLookFollowsTheSpecialModeAndNewNotesTakeIt) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}, {"type", "NoteStar"}},
                               {{"id", 2}, {"stringPos", 1}, {"time", 9.0}}}));
  Open(play);
  NoteBaseScript* star = play.scene->Spawner().NotesUsed()[0];
  EXPECT_EQ(star->SpriteLook(), NoteBaseScript::Look::Star);
  EXPECT_EQ(star->Color(), play.session.colorParticleSpecialNote);
  auto& special = play.scene->SpecialMode();
  special.InitLocalSong(100.0F, 0);  // nothing needed: the first star starts the mode
  special.NoteStarHitted();
  // The star already on the neck changes its look as soon as the mode starts, with no frame in
  // between.
  EXPECT_EQ(star->SpriteLook(), NoteBaseScript::Look::Special);
  // At 5.0 the look-ahead reaches 10, which brings in the note at 9.0. It is no star, yet it takes
  // the special look because the mode is running when it spawns.
  play.scene->Spawner().Update(5.0F);
  EXPECT_EQ(play.scene->Spawner().NotesUsed()[1]->SpriteLook(), NoteBaseScript::Look::Special);
}

TEST(NoteObjectTest, StickStartsAheadOfTimeAndRidesWithTheButtonForThePulse) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 3.0}}}));
  play.Start();
  NoteBaseScript* note = play.scene->Spawner().NotesUsed()[0];
  play.RunUntil(2.96F);
  EXPECT_FALSE(note->isAnimActiveTouchArea);
  play.RunUntil(2.976F);  // 3.0 − 0.025
  EXPECT_TRUE(note->isAnimActiveTouchArea);
  // The local position is measured in the scrolling container. To stand still at the buttons, the
  // note's local y has to grow with the track time, 10 units a second.
  EXPECT_NEAR(note->LocalPosition().y, (play.Music().time() + 0.025F) * 10.0F, 1e-3F);
  play.RunUntil(3.3F);  // the pulse of 0.2 s is over: the note scrolls on
  EXPECT_FALSE(note->IsPulsing());
  const float y = note->LocalPosition().y;
  play.Frame();
  // Off the button, the note keeps its local y and is carried along by the container, so a frame
  // must not change it.
  EXPECT_EQ(note->LocalPosition().y, y);
}

TEST(NoteObjectTest, RepeatedDestroyBroadcastsScheduleOneDestruction) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}}}));
  play.Start();
  auto& spawner = play.scene->Spawner();
  play.RunUntil(1.31F);  // past the miss line: broadcast every frame from now on
  ASSERT_TRUE(spawner.NotesUsed()[0]->isMarkToDestroy);
  play.RunUntil(3.0F);
  // Destruction is due about 2 s after the first broadcast, near 3.31. If each broadcast restarted
  // the delay, the note would outlive the next check as well.
  EXPECT_EQ(spawner.NotesUsed().size(), 1U);
  play.RunUntil(3.35F);  // SecondsToDestroynote = 2 after the first broadcast
  EXPECT_TRUE(spawner.NotesUsed().empty());
  // The pool is back at its starting 50, and the repeated broadcasts have counted a single miss.
  EXPECT_EQ(play.scene->Pool(0).NumInactive(), 50U);
  EXPECT_EQ(play.Engine().NotesMisses(), 1);
}

TEST(NoteObjectTest, AMissedHoldStaysUntilItsEndPassesTheDestroyLine) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 1.0}, {"type", "NoteLarge"}, {"duration", 2.0}}}));
  play.Start();
  play.RunUntil(1.32F);
  // The miss is counted at the hold's start, long before the object may go, since its trail is
  // still crossing the neck.
  EXPECT_EQ(play.Engine().NotesMisses(), 1);
  NoteBaseScript* hold = play.scene->Spawner().NotesUsed()[0];
  play.RunUntil(3.45F);  // end 3.0, destroy line 0.5 s behind the buttons
  EXPECT_FALSE(hold->isMarkToDestroy);
  play.RunUntil(3.52F);
  EXPECT_TRUE(hold->isMarkToDestroy);
}

TEST(NoteObjectTest, LostSongBlinksAndReusedObjectsShowFullAlpha) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}}}), 20.0,
                        {{"NoteMissManiaLoss", 100}});
  play.Start();
  play.scene->UIInput().ButtonPressDown(1);  // empty press: continue offered
  play.scene->Flow().OnContinueBuyed();
  while (play.Engine().ActualState() != GameEngine::GameState::PLAYING) play.Frame();
  play.scene->UIInput().ButtonPressDown(1);  // second empty meter: lost
  // The pointer is kept past the reset below: the object goes back to its pool and is not deleted,
  // so its alpha can still be read.
  NoteBaseScript* note = play.scene->Spawner().NotesUsed()[0];
  play.Frame();
  EXPECT_LT(note->Alpha(), 1.0F);
  play.scene->Spawner()._Reset();
  // A note returned in mid-blink must not bring its faded alpha into its next use.
  EXPECT_EQ(note->Alpha(), 1.0F);
}

// Records the vibrations asked of the device; nothing else is used by a play.
class VibrationRecorder final : public INativeBridge {
 public:
  std::string CopyMp3ToPersistentDataPath(const std::string&) override { return {}; }
  void onExit() override {}
  void OpenStoreToRate() override {}
  void OpenMoreGames() override {}
  void OpenEmailAppToSendEmail(const std::string&) override {}
  // Keeps each request as a pair of length and strength, in call order.
  bool Vibrate(std::int64_t millis, int amplitude) override {
    vibrations.emplace_back(millis, amplitude);
    return true;
  }
  bool IsPopupRateEnable() override { return false; }
  bool IsValidMp3(const std::string&) override { return false; }
  std::vector<std::string> GetMp3Files() override { return {}; }
  std::string GetMusicDirectoryPath() override { return {}; }
  // The stubs that take callbacks never call them, so a caller waiting for an answer would get
  // none.
  void ShowFileDialog(FileSelectedCallback) override {}
  bool RequestReadPermission(PermissionCallback, PermissionCallback, PermissionCallback) override {
    return false;
  }
  bool HasReadPermission() override { return false; }
  void ShowToast(const std::string&) override {}
  bool CheckPackageAppIsPresent(const std::string&) override { return false; }
  int GetFreeDiskSpace(bool) override { return 0; }
  void IsInternetRecheable(Component&, std::function<void(bool)>) override {}

  std::vector<std::pair<std::int64_t, int>> vibrations;
};

// Note objects are the components of copies of the three templates, made by
// the scene's pools under the notes container; a played one vibrates the
// phone through the native bridge with the configured length and strength.
TEST(NoteObjectTest, TemplatesMakeThePooledObjectsAndAPlayedNoteVibrates) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}}}), 20.0,
                        {{"VibrateMsOnNoteHit", 55}, {"VibrateAmplitudeOnNoteHit", 90}});
  VibrationRecorder bridge;
  // The bridge is bound while the scene is being built, so that the notes made then can be given
  // it.
  play.Open({}, [&bridge](di::DiContainer& c) { c.Bind<INativeBridge>().FromInstance(bridge); });
  GameObject* container = play.Engine().NotesContainer();
  ASSERT_NE(container, nullptr);
  // The pools are filled on opening, before a single note is spawned, and all their objects hang
  // under the one container.
  EXPECT_EQ(container->GetTransform().Children().size(), 50U + 15U + 50U);
  EXPECT_NE(play.scene->Pool(1).Settings().prefab.Name(),
            play.scene->Pool(0).Settings().prefab.Name());
  play.Start();
  NoteBaseScript* note = play.scene->Spawner().NotesUsed().at(0);
  EXPECT_NE(dynamic_cast<NoteNormal*>(note), nullptr);
  EXPECT_EQ(&note->GetTransform().Parent()->GetGameObject(), container);
  play.RunUntil(1.0F);
  ASSERT_NE(play.scene->InputChecker().InputPressDown(0), nullptr);
  // One played note asks for one vibration, with both configured values passed on unchanged.
  ASSERT_EQ(bridge.vibrations.size(), 1U);
  EXPECT_EQ(bridge.vibrations[0], (std::pair<std::int64_t, int>{55, 90}));
}

TEST(FretsSpawnerTest, CreatesAheadAndRecyclesBehind) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 9.0}}}));
  play.Open();
  auto& frets = play.scene->Frets();
  // The offsets are set between Open and Start, so the bars present at the start already follow
  // them.
  frets.SetOffsets(2.0F, 1.0F);
  play.Start();
  ASSERT_GE(frets.FretsOnNeck().size(), 2U);
  // Bars stand at whole seconds of the track in local units: second 0 at y = 0 and second 1 at y =
  // 10.
  EXPECT_EQ(frets.FretsOnNeck()[0]->GetTransform().LocalPosition().y, 0.0F);
  EXPECT_EQ(frets.FretsOnNeck()[1]->GetTransform().LocalPosition().y, 10.0F);
  play.RunUntil(0.99F);
  EXPECT_EQ(frets.LastSecondPooled(), 0);
  play.RunUntil(1.02F);
  EXPECT_EQ(frets.LastSecondPooled(), 1);
  // Once the track is past 1 s, the bar of second 0 is recycled and the bar of second 1 moves to
  // the front. The front bar thus always belongs to second LastSecondPooled.
  EXPECT_EQ(frets.FretsOnNeck()[0]->GetTransform().LocalPosition().y, 10.0F);
}

}  // namespace
}  // namespace sqg

#include "gameplay/notes/Pools.hpp"

namespace sqg {
namespace {

// Carries a value that Reset clears, so a test can tell whether an object was reset before being
// handed out again.
struct Pooled : utilities::IPooleable {
  int value = 0;
  void Reset() override { value = 0; }
};
// Does not implement IPooleable and has no pool, which makes it the wrong type for the misuse
// checks.
struct Other {};

TEST(UtilityPoolsTest, RegistryHandsBackResetObjectsAndRefusesMisuse) {
  // The registry is static and outlives a test, so it is emptied first; otherwise the free count
  // below could depend on what ran before.
  utilities::Pools::Clear();
  auto pool = utilities::Pools::get<Pooled>();
  // A pool made on first request starts with 32 free objects. Taking one and giving it back must
  // lead to the same count again.
  EXPECT_EQ(pool->FreeCount(), 32U);
  auto object = pool->obtain();
  object->value = 7;
  utilities::Pools::free(object);
  EXPECT_EQ(pool->FreeCount(), 32U);
  // The object came back holding 7, so a 0 here means no leftover value reaches the next user.
  EXPECT_EQ(pool->get()->value, 0);
  // Pooled already has a pool, and a second one may not replace it.
  EXPECT_THROW(utilities::Pools::set(std::make_shared<utilities::Pool<Pooled>>()),
               std::invalid_argument);
  EXPECT_THROW(utilities::Pools::free(std::shared_ptr<Pooled>()), std::invalid_argument);
  EXPECT_THROW(utilities::Pools::freeAll<Pooled>(nullptr), std::invalid_argument);
  // A typed pool rejects an object of a foreign type, whereas the registry looks up the pool by
  // type and ignores an object that has none.
  EXPECT_THROW(pool->free(std::make_shared<Other>(), typeid(Other)), std::bad_cast);
  utilities::Pools::free(std::make_shared<Other>());  // no pool for it: ignored
  utilities::Pools::Clear();
}

}  // namespace
}  // namespace sqg
