#pragma once

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class GamesServicesManager;
class IAdsImplementation;
class IFacebookManager;
class IRemoteFlags;
class InstagramLikePopupController;
class OfflineEarningsPopupController;
class PopupController;

namespace ui {
class Button;
}

// The main menu: play, settings, the social and rate buttons, and the exit
// popup on the back key (allowed half a second after the screen starts).
class MenuUIController : public BaseComponent {
 public:
  static constexpr double kBackKeyDelaySeconds = 0.5;

  struct Widgets {
    ui::Button* btnPlay = nullptr;
    ui::Button* btnSettings = nullptr;
    ui::Button* btnLike = nullptr;
    ui::Button* btnInstagram = nullptr;
    ui::Button* btnMoreGames = nullptr;
    ui::Button* btnRate = nullptr;
    ui::Button* btnFreeCoins = nullptr;
    PopupController* exitPopupGroup = nullptr;
    OfflineEarningsPopupController* offlineEarningsPopup = nullptr;
    InstagramLikePopupController* instagramPopup = nullptr;
  };

  explicit MenuUIController(Widgets widgets) : m_widgets(widgets) {}

  void Construct(IFacebookManager* facebookManager, GamesServicesManager* socialManager,
                 IRemoteFlags* remoteConfig, IAdsImplementation* adsImplementation);
  using Injections = di::Inject<&BaseComponent::Construct, &MenuUIController::Construct>;

  void btnSettings_Click();
  void btnPlay_Click();
  void btnLike_Click();
  void btnShare_Click() {}
  void btnInstagram_click();
  void btnMoreGames_Click();
  void btnRate_Click();
  bool IsBackKeyEnabled() const { return _IsEnableCancelButton; }

 protected:
  virtual void OnCreated();
  void Awake() override;
  void Start() override;
  void Update() override;
  void ButtonSound();

  Widgets m_widgets;
  IFacebookManager* m_facebookManager = nullptr;
  GamesServicesManager* m_socialManager = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  bool _IsEnableCancelButton = false;
};

// The variant without the free-coins button.
class MenuUIControllerSQ1 : public MenuUIController {
 public:
  using MenuUIController::MenuUIController;
};

// The variant with the free-coins button: a rewarded video for coins.
class MenuUIControllerSQ2 : public MenuUIController {
 public:
  using MenuUIController::MenuUIController;
  void btnFreeCoins_Click();

 protected:
  void OnCreated() override;
};

}  // namespace sqg
