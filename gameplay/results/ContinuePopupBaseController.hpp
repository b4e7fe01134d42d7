#pragma once

#include <string>

#include "engine/di/Factory.hpp"
#include "engine/render/Animator.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "gameplay/hud/IContinuePopupController.hpp"

namespace sqg {

namespace ui {
class Text;
class Widget;
}  // namespace ui

// The continue offer: shows itself, counts 10 seconds down, and ends with
// either outcome exactly once. Once it has ended or been accepted, its
// buttons do nothing.
class ContinuePopupBaseController : public BaseComponent, public IContinuePopupController {
 public:
  // Makes the scene's continue offer; which variant is up to the binding.
  using Factory = di::ContractFactory<IContinuePopupController>;
  static constexpr float kCountdownSeconds = 10.0F;
  static constexpr float kShowSeconds = 0.3F;
  static constexpr float kHideSeconds = 0.25F;

  ui::Text* m_TxtCounter = nullptr;
  // The popup's panel, moved by its animation.
  ui::Widget* panel = nullptr;

  const Action& OnContinueEnded() const override { return m_onContinueEnded; }
  void OnContinueEnded(Action action) override { m_onContinueEnded = std::move(action); }
  const Action& OnContinueBuyed() const override { return m_onContinueBuyed; }
  void OnContinueBuyed(Action action) override { m_onContinueBuyed = std::move(action); }

  void Show() override;
  void StartCounting() override;
  void Hide() override;
  void CompletedHidded() override;
  void btnNo_Click() override;
  void btnYes_Click() override;
  void ContinueDeclined();
  void SetCounter(const std::string& text);

  bool IsCounting() const { return _isCounting; }
  float TimeLeft() const { return _timeLeft; }
  const render::Animator& AnimatorController() const { return m_animator; }

 protected:
  void Awake() override;
  void Update() override;
  void PlayButtonSound();

 private:
  render::Animator m_animator;
  Action m_onContinueEnded;
  Action m_onContinueBuyed;
  float _timeLeft = kCountdownSeconds;
  bool _isCounting = false;
};

}  // namespace sqg
