#pragma once

namespace sqg {

// The coin-doubling offer as the play screen sees it: the HUD makes it when
// it is created and keeps it as long as it lives. What the offer is made of
// (its button, its popup, the video) is the results' business.
class ICoinsX2Activator {
 public:
  virtual ~ICoinsX2Activator() = default;
  // True once its video was watched: this song's coins are paid twice.
  virtual bool IsUsed() const = 0;
};

}  // namespace sqg
