// The order of a play frame: the world steps the live components in the order
// they became live, so the order in which the scene's builder makes them is
// the frame's. Reordering the builder fails here first.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteBaseScript.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::GameSceneFixture;
using testing::Notes;

// The play's components that have a per-frame call, by kind; "" for the rest.
std::string FramePart(const Component& c) {
  if (dynamic_cast<const MusicPlayer*>(&c) != nullptr) return "MusicPlayer";
  if (dynamic_cast<const render::NeckViewComponent*>(&c) != nullptr) return "NeckView";
  if (dynamic_cast<const GameEngine*>(&c) != nullptr) return "GameEngine";
  if (dynamic_cast<const FretsSpawner*>(&c) != nullptr) return "FretsSpawner";
  if (dynamic_cast<const GameInputChecker*>(&c) != nullptr) return "GameInputChecker";
  if (dynamic_cast<const ButtonControllerScript*>(&c) != nullptr) return "ButtonControllerScript";
  if (dynamic_cast<const UIController*>(&c) != nullptr) return "UIController";
  if (dynamic_cast<const GameSceneHost*>(&c) != nullptr) return "GameSceneHost";
  if (dynamic_cast<const PlayFlowController*>(&c) != nullptr) return "PlayFlowController";
  if (dynamic_cast<const NoteBaseScript*>(&c) != nullptr) return "Note";
  return "";
}

std::vector<std::string> FrameOrder(const World& world) {
  std::vector<std::string> order;
  for (const Component* c : world.LiveComponents()) {
    std::string part = FramePart(*c);
    if (!part.empty()) order.push_back(std::move(part));
  }
  return order;
}

TEST(PlayFrameOrder, TheClockThenTheEngineThenJudgementThenWhatShowsItThenTheFlowThenTheNotes) {
  GameSceneFixture f(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 3.0}},
                            {{"id", 2}, {"stringPos", 2}, {"time", 3.5}}}));
  f.Start();
  f.RunUntil(0.2F);
  const std::vector<std::string> expected{
      "MusicPlayer",       // the clock advances first: the frame reads one track time
      "NeckView",          // counts time for its sparks; draws after every update
      "GameEngine",        // spawns what is due by that time and scrolls the neck
      "FretsSpawner",      // the fret bars by the same clock
      "GameInputChecker",  // its after-frame pass judges once every note moved
      "ButtonControllerScript",
      "ButtonControllerScript",
      "ButtonControllerScript",
      "UIController",        // the back key, before the flow steps
      "GameSceneHost",       // its after-frame pass shows what the checker judged
      "PlayFlowController",  // the start wait, the count-in, the lose routine
      "Note",
      "Note",  // spawned notes join at the end and step from the next frame
  };
  EXPECT_EQ(FrameOrder(f.world->GetWorld()), expected);
}

}  // namespace
}  // namespace sqg
