#pragma once

#include <array>
#include <string>

#include "engine/render/Animator.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class HitErrorHistogram;
class TrackLevelVersionManager;

class CoinAnimationHolder;
class CollectCoinsLevelWonController;
class GamesServicesManager;
class IAdsImplementation;
class IFacebookManager;
class PopupInterRewardedController;
class IRatePopupController;
class ScoreAnimator;
class StarsLevelWonController;
namespace ui {
class Widget;
}

// The level-won screen. Before its first frame it writes the results of the
// play from the session record and saves the song's best results and the
// coins, so leaving early loses nothing; then it shows the stars one by one,
// counts the coins and the score up, offers coin doubling and the rate popup.
// The layout variants differ only in the text widgets they write to.
class LevelWonUIController : public BaseComponent {
 public:
  static constexpr const char* kSongListScene = Consts::Scenes::ClassicMusicSelection;
  static constexpr const char* kGameScene = Consts::Scenes::GameScene;
  static constexpr double kStarsDelaySeconds = 0.2;

  float animationDuration = 2.0F;
  StarsLevelWonController* starsController = nullptr;
  CoinAnimationHolder* coinAnimator = nullptr;
  ScoreAnimator* scoreAnimator = nullptr;
  // The combo, stats and buttons panels, shown with "Show" after the stars.
  ui::Widget* ComboStatsAnimator = nullptr;
  ui::Widget* StatsAnimator = nullptr;
  // The play's hit timings, when the screen shows them.
  HitErrorHistogram* hitErrors = nullptr;
  ui::Widget* ButtonsAnimator = nullptr;
  IRatePopupController* ratePopupController = nullptr;
  ui::Widget* FacebookButtonsContainer = nullptr;
  PopupInterRewardedController* m_PopupRewardedInter = nullptr;
  CollectCoinsLevelWonController* m_CollectCoinsPopup = nullptr;

  void Construct(IFacebookManager* facebookManager, GamesServicesManager* socialManager,
                 IAdsImplementation* adsImplementation, TrackLevelVersionManager* charts);
  using Injections = di::Inject<&BaseComponent::Construct, &LevelWonUIController::Construct>;

  // Buttons.
  void GoToMenu();
  void RestartGame();
  void PlayNextSongOnClick();
  void PlayButtonSound();
  void btnLike_Click();
  void btnShare_Click();
  void btnFollow_Click();

  bool RewardedX2Watched() const { return m_rewardedX2Watched; }
  bool PanelsShown() const { return m_panelsShown; }

 protected:
  virtual void onAnimationCoinsFinish();
  virtual void SetComboPerfectText(const std::string& text) = 0;
  virtual void SetComboGoodText(const std::string& text) = 0;
  virtual void SetComboBadText(const std::string& text) = 0;
  virtual void SetComboMissText(const std::string& text) = 0;
  virtual void SetMaxComboText(const std::string& text) = 0;
  virtual void SetHitRateText(const std::string& text) = 0;
  virtual void SetSongTitleText(const std::string& text) = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void WriteResultTexts();
  void SaveResults();
  void ShowStars();
  void onHidePopupCoins();
  bool AnyPopupShowing() const;
  void ChangeScene(const std::string& scene);
  // Sharing does not exist; the button's error is caught where it is pressed.
  [[noreturn]] static void Share();

  bool m_rewardedX2Watched = false;
  bool m_panelsShown = false;
  std::array<render::Animator, 3> m_panelAnimators;
  IFacebookManager* m_facebookManager = nullptr;
  GamesServicesManager* m_socialManager = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  TrackLevelVersionManager* m_charts = nullptr;
};

}  // namespace sqg
