#pragma once

#include "engine/di/Factory.hpp"
#include "engine/render/Animator.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/hud/ICoinsX2Activator.hpp"

namespace sqg {

class GameEngine;
class IAdsImplementation;
class MoreCoinsPopupController;
class UIController;
namespace ui {
class Button;
class Widget;
}  // namespace ui

// The play screen's coin-doubling button: it pauses the song and offers a
// video; once watched, this song's coins are paid twice when it is won.
class CoinsX2ActivatorController : public BaseComponent, public ICoinsX2Activator {
 public:
  // The HUD's factory of the offer: copies of the template, made under no parent.
  using Factory = di::ContractFactory<ICoinsX2Activator>;
  // The offer's text when no language file has one.
  static constexpr const char* kMessage = "Watch a video and win twice the coins for this song";
  static constexpr const char* kPlayScene = Consts::Scenes::GameScene;
  static constexpr float kReferenceHeight = 1920.0F;
  static constexpr float kBannerMargin = 100.0F;

  ui::Button* btnActivateX2 = nullptr;
  MoreCoinsPopupController* m_DuplicatePopup = nullptr;
  ui::Widget* m_recTransformContainerButton = nullptr;

  // The play's engine and HUD are missing only where a test lays the button
  // out alone; the ads service is missing where a tool runs the play.
  void Construct(GameEngine* gameEngine, UIController* uiController,
                 IAdsImplementation* adsImplementation);
  using Injections = di::Inject<&BaseComponent::Construct, &CoinsX2ActivatorController::Construct>;

  void btnMultiplierCoins_click();
  bool IsUsed() const override { return m_used; }
  // The container's height below the top, as laid out for a top banner
  // (negative downwards); 0 without a banner.
  float ContainerY() const { return m_containerY; }
  const render::Animator& AnimButton() const { return m_AnimButton; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowAsUsed();
  void OnVideoWatched();
  void OnPopupHidden();

  render::Animator m_AnimButton;
  GameEngine* m_gameEngine = nullptr;
  UIController* m_uiController = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  float m_containerY = 0.0F;
  bool m_used = false;
};

}  // namespace sqg
