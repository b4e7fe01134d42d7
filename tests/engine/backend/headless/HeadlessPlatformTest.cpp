/*
 * Runs a World on the headless platform, where input is scheduled by frame number and the clock
 * moves by a fixed step, so a run can be compared with exact values. A probe component logs the
 * input it meets: pointer events through a subscription, keys by polling in Update. The order of
 * its log shows that events are delivered before the Update of their frame.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"

namespace sqg {
namespace {

// Notes, per frame, what Update saw of the input and the clocks.
class Probe : public Component {
 public:
  std::vector<std::string> seen;

 protected:
  void Awake() override {
    Keep(GetWorld().GetInput().OnPointer().Subscribe([this](const PointerEvent& e) {
      seen.push_back("pointer " + std::to_string(e.pointerId) + " at frame " +
                     std::to_string(GetWorld().GetTime().FrameCount()));
    }));
  }
  void Update() override {
    const Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(KeyCode::Escape)) seen.push_back("back down");
    if (input.GetKey(KeyCode::Escape)) seen.push_back("back held");
  }
};

struct Played {
  std::vector<std::string> seen;
  double time = 0;
  double realtime = 0;
};

// One scripted run: back key held in frames 2-3, a tap in frame 3, slow motion from frame 2.
Played PlayScript() {
  auto platform = std::make_unique<HeadlessPlatform>(20.0);
  // The World takes ownership of the platform below; this reference stays valid because the object
  // itself does not move.
  HeadlessPlatform& headless = *platform;
  headless.ScheduleEvent(2, KeyEvent{KeyCode::Escape, true});
  headless.ScheduleEvent(3, PointerEvent{4, {10, 20}, PointerPhase::Down});
  headless.ScheduleEvent(4, KeyEvent{KeyCode::Escape, false});
  World world(std::move(platform));
  world.GetLog().SetQuiet(true);
  world.Scenes().CreateScene("S");
  auto& probe = world.CreateGameObject("probe").AddComponent<Probe>();
  // Frame 1 runs at full speed; the scale set after it applies to frames 2 to 4.
  world.Step();
  world.GetTime().SetTimeScale(0.5);
  world.Step(3);
  return {probe.seen, world.GetTime().TimeSinceStart(), world.GetTime().RealtimeSinceStartup()};
}

TEST(HeadlessPlatform, ScriptedInputArrivesBeforeUpdateOfItsFrameAndRunsRepeatExactly) {
  const Played first = PlayScript();
  // Frame 2 logs the press and the hold, frame 3 the tap and then the hold, and frame 4 nothing,
  // as the release arrives before its Update.
  EXPECT_EQ(first.seen, (std::vector<std::string>{"back down", "back held", "pointer 4 at frame 3",
                                                  "back held"}));
  EXPECT_DOUBLE_EQ(first.time, 0.05 + 3 * 0.025);  // scaled time follows the time scale
  EXPECT_DOUBLE_EQ(first.realtime, 4 * 0.05);      // the virtual real clock does not
  const Played second = PlayScript();
  EXPECT_EQ(second.seen, first.seen);
  // Compared exactly, unlike the sums above: a repeated run must give the same bits.
  EXPECT_EQ(second.time, first.time);
}

TEST(HeadlessPlatform, QuitEndsRunAndUrlsAreRecorded) {
  auto platform = std::make_unique<HeadlessPlatform>(60.0);
  HeadlessPlatform& headless = *platform;
  World world(std::move(platform));
  world.GetLog().SetQuiet(true);
  EXPECT_EQ(world.Run(5), 5);
  world.OpenURL("https://example.org/store");
  world.Quit();
  // Run without a limit comes back at once, with no frames run, because Quit was already asked
  // for.
  EXPECT_EQ(world.Run(), 0);
  EXPECT_EQ(headless.OpenedUrls(), (std::vector<std::string>{"https://example.org/store"}));
  EXPECT_THROW(HeadlessPlatform(0.0), std::invalid_argument);
}

}  // namespace
}  // namespace sqg
