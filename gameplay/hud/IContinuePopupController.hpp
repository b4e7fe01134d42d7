#pragma once

#include <functional>

namespace sqg {

// The continue offer after the life meter empties, as the play screen sees
// it: it shows the popup, listens to the two outcomes and hides it.
class IContinuePopupController {
 public:
  using Action = std::function<void()>;

  virtual ~IContinuePopupController() = default;
  // Raised when the offer ends without a continue.
  virtual const Action& OnContinueEnded() const = 0;
  virtual void OnContinueEnded(Action action) = 0;
  // Raised when the continue is granted.
  virtual const Action& OnContinueBuyed() const = 0;
  virtual void OnContinueBuyed(Action action) = 0;
  virtual void Show() = 0;
  // Called by the end of the show animation: the countdown starts.
  virtual void StartCounting() = 0;
  virtual void Hide() = 0;
  // Called by the end of the hide animation.
  virtual void CompletedHidded() = 0;
  virtual void btnNo_Click() = 0;
  virtual void btnYes_Click() = 0;
};

}  // namespace sqg
