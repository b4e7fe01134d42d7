#include "engine/audio/DecodeBudget.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/AudioDecoder.hpp"

namespace sqg {
namespace {

using namespace std::chrono_literals;

AudioClipPtr SilentClip() {
  return std::make_shared<const AudioClip>("ok", 8000, 1, std::vector<std::int16_t>(800));
}

// A decode may take long as long as it keeps advancing; one that stops
// advancing, or spins inside a library without ever looking at its stop
// request, is given up with an error instead of hanging the caller (the
// game's quit waited for ever on such a decoder).
TEST(DecodeBudget, GivesUpOnADecodeThatStopsAdvancingButNotOnASlowOne) {
  // Slow but steady: 0.3 s in all, a step every 10 ms, a stall limit of 1 s.
  const AudioClipPtr slow = DecodeBudget::Run(
      [](DecodeProgress& progress) {
        for (int i = 0; i < 30; ++i) {
          std::this_thread::sleep_for(10ms);
          progress.Advance(1);
        }
        return SilentClip();
      },
      "slow", nullptr, 1000ms);
  ASSERT_NE(slow, nullptr);

  // Stuck: never advances and never polls its stop request. It is left
  // behind; the flag it spins on is shared, so it can still end later.
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  const auto stuck = [release, ended](DecodeProgress&) {
    while (!release->load()) std::this_thread::sleep_for(1ms);
    ended->store(true);
    return SilentClip();
  };
  try {
    DecodeBudget::Run(stuck, "stuck.wav", nullptr, 100ms);
    ADD_FAILURE() << "a stuck decode returned";
  } catch (const AudioDecodeError& e) {
    EXPECT_EQ(std::string(e.what()), "Decoding stopped advancing: stuck.wav");
  }

  // A cancel (the game closing) gives up at once, long before the stall limit.
  std::atomic<bool> cancel{true};
  EXPECT_THROW(DecodeBudget::Run(stuck, "stuck.wav", &cancel, 60000ms), AudioDecodeError);

  release->store(true);
  for (int i = 0; i < 2000 && !ended->load(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(ended->load());
}

TEST(DecodeBudget, PassesOnTheDecodersOwnErrors) {
  EXPECT_THROW(
      DecodeBudget::Run([](DecodeProgress&) -> AudioClipPtr { throw AudioDecodeError("bad data"); },
                        "x"),
      AudioDecodeError);
}

}  // namespace
}  // namespace sqg
