/*
 * Counts coins up on screen by looping one short clip, with the clip's end event doing the
 * counting. StartAnimation sets the loop's speed and the number of coins left; Update advances the
 * animator, whose event calls CountOff to take one coin off, play the sound and refresh the text.
 * The coins left live both here and in the animator's parameter, and the two have to stay equal
 * for the loop to end on time.
 */
#include "gameplay/results/CoinAnimationHolder.hpp"

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/hud/GameSounds.hpp"

namespace sqg {

void CoinAnimationHolder::ConstructSounds(Paths* paths) {
  const std::filesystem::path content =
      paths != nullptr ? paths->ContentPath() : std::filesystem::path("content");
  soundCoin = GameSounds::Load(GameSounds::DefaultFolders(content), {"coin"}).Get("coin");
}

void CoinAnimationHolder::Awake() {
  // Idle while no coins are left; "start" runs the per-coin clip, which loops
  // (each pass calls CountOff) until the coins parameter falls to 0.
  animator.AddClip(render::AnimationClip("Idle", 1.0F, true));
  render::AnimationClip perCoin("CoinCount", kCoinClipSeconds, true);
  perCoin.Animate(render::AnimatedProperty::Scale,
                  {{0.0F, 1.0F}, {kCoinClipSeconds * 0.5F, 1.15F}, {kCoinClipSeconds, 1.0F}});
  perCoin.AddEvent(kCoinClipSeconds, "CountOff");
  animator.AddClip(perCoin);
  animator.AddTrigger("start", "CoinCount");
  animator.AddIntegerTransition("coins", 0, "Idle");
  animator.BindEvent("CountOff", [this] { CountOff(); });
}

void CoinAnimationHolder::StartAnimation(int coinsToCount, float duration) {
  coins = coinsToCount;
  SetCoinCounterText("0");
  // Either value at 0 would put a zero in the speed's divisions below; the text then stays at "0".
  if (coinsToCount <= 0 || duration <= 0.0F) return;
  // Ten coins in 2 seconds leave 0.2 seconds per coin, so the 0.458 second clip runs at speed
  // 2.29.
  animator.SetSpeed(kCoinClipSeconds / (duration / static_cast<float>(coinsToCount)));
  // Set before the trigger, so the parameter is already above 0 when the coin clip starts.
  animator.SetInteger("coins", coins);
  animator.SetTrigger("start");
}

void CoinAnimationHolder::Update() {
  animator.Update(static_cast<float>(GetWorld().GetTime().DeltaTime()));
}

void CoinAnimationHolder::CountOff() {
  if (coins <= 0) return;
  --coins;
  if (soundCoin && m_sfxController != nullptr) m_sfxController->PlayGameSfxOneShot(soundCoin);
  animator.SetInteger("coins", coins);
  ++counted;
  SetCoinCounterText(CountedText());
}

void CoinAnimationHolder::ShowX2() {
  SetCoinCounterText(fmt::format("{0} x2", counted));
}

std::string CoinAnimationHolder::CountedText() const {
  const bool doubled = m_sessionData->Data().isInterRewardedEarned;
  // The factor is only shown: seven counted coins read "7 x2", not "14".
  return doubled ? fmt::format("{0} x2", counted) : std::to_string(counted);
}

}  // namespace sqg
