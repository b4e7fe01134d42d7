#pragma once

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/render/Animator.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class Paths;

// The coin count-up of the level-won screen. Its animation plays one short
// clip per coin and calls CountOff at the end of each; the animation's speed
// is set so that all coins are counted in the requested duration.
class CoinAnimationHolder : public BaseComponent {
 public:
  // Length of the authored per-coin clip, in seconds at speed 1.
  static constexpr float kCoinClipSeconds = 0.458F;

  render::Animator animator;
  // The coin sound, played once per counted coin on the effects source (at
  // the player's sound volume); empty in a build without rendered sounds.
  AudioClipPtr soundCoin;

  // Finds the rendered "coin" sound in the content folder or the build's own.
  void ConstructSounds(Paths* paths);
  using Injections = di::Inject<&BaseComponent::Construct, &CoinAnimationHolder::ConstructSounds>;

  void StartAnimation(int coinsToCount, float duration);
  // One coin counted (the animation's event).
  void CountOff();
  void ShowX2();

  int Coins() const { return coins; }
  int Counted() const { return counted; }

 protected:
  virtual void SetCoinCounterText(const std::string& text) = 0;
  void Awake() override;
  void Start() override { SetCoinCounterText("0"); }
  void Update() override;

 private:
  std::string CountedText() const;

  int coins = 0;
  int counted = 0;
};

}  // namespace sqg
