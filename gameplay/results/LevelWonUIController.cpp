/*
 * Shows and saves the result of a won song, then leads the player on to another scene. The start
 * writes the texts and saves at once, and the stars follow after a delay. When they finish, the
 * count-ups and panels start and the coins popup opens, and closing that popup brings up the rate
 * popup. A missing optional part is skipped so that the chain still reaches its end. Leaving goes
 * through ChangeScene, which takes into account whether the doubling video was watched.
 */
#include "gameplay/results/LevelWonUIController.hpp"

#include "framework/config/IGameConfig.hpp"
#include "gameplay/results/HitErrorHistogram.hpp"
#include "gameplay/results/IRatePopupController.hpp"

#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/social/IFacebookManager.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/results/CoinAnimationHolder.hpp"
#include "gameplay/results/CollectCoinsLevelWonController.hpp"
#include "gameplay/results/ScoreAnimator.hpp"
#include "gameplay/results/StarsLevelWonController.hpp"
#include "services/games_services/GamesServicesManager.hpp"
#include "services/rewards/PopupInterRewardedController.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

namespace {

// Fades a panel in over 0.35 seconds while its vertical offset runs from 120 to 0.
render::Animator MakePanelAnimator() {
  using render::AnimatedProperty;
  render::Animator animator;
  // Added first and looping, this clip holds the alpha at zero until the "Show" trigger is set.
  render::AnimationClip hidden("Hidden", 1.0F, true);
  hidden.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}});
  render::AnimationClip show("Show", 0.35F);
  show.Animate(AnimatedProperty::Alpha, {{0.0F, 0.0F}, {0.35F, 1.0F}});
  show.Animate(AnimatedProperty::OffsetY, {{0.0F, 120.0F}, {0.35F, 0.0F}});
  animator.AddClip(hidden);
  animator.AddClip(show);
  animator.AddTrigger("Show", "Show");
  return animator;
}

}  // namespace

void LevelWonUIController::Construct(IFacebookManager* facebookManager,
                                     GamesServicesManager* socialManager,
                                     IAdsImplementation* adsImplementation,
                                     TrackLevelVersionManager* charts) {
  m_charts = charts;
  m_facebookManager = facebookManager;
  m_socialManager = socialManager;
  m_adsImplementation = adsImplementation;
}

void LevelWonUIController::Awake() {
  // Invoke finds its target by name, so the method is registered before Start asks for it.
  RegisterInvokable("ShowStars", [this] { ShowStars(); });
  for (auto& animator : m_panelAnimators) animator = MakePanelAnimator();
}

// Results are saved here and not at the end of the animations, so leaving the screen early loses
// nothing.
void LevelWonUIController::Start() {
  if (ratePopupController != nullptr) ratePopupController->Hide();
  WriteResultTexts();
  Invoke("ShowStars", kStarsDelaySeconds);
  SaveResults();
}

void LevelWonUIController::WriteResultTexts() {
  const SessionData& data = m_sessionData->Data();
  // The cast drops the fraction: 99.9 reads as 99%, and 100% appears only for a full rate.
  SetHitRateText(std::to_string(static_cast<int>(data.Hitrate)) + "%");
  SetMaxComboText(std::to_string(data.MaxCombo));
  // A grade without an entry in the statistics reads as 0, so a short list does no harm.
  auto stat = [&data](std::size_t i) {
    return std::to_string(i < data.ComboStats.size() ? data.ComboStats[i] : 0);
  };
  SetComboPerfectText(stat(0));
  SetComboGoodText(stat(1));
  SetComboBadText(stat(2));
  SetComboMissText(stat(3));
  if (data.trackSelected != nullptr) SetSongTitleText(data.trackSelected->Track().TrackName);
  if (hitErrors != nullptr) {
    const auto& limits = m_configurator->ComboHitDistanceValue();
    // The first two hit distances tint the histogram as its perfect and good limits; 0.05 and 0.1
    // seconds stand in for entries the configuration lacks.
    hitErrors->SetOffsets(data.hitOffsets, limits.empty() ? 0.05F : limits[0],
                          limits.size() > 1 ? limits[1] : 0.1F);
  }
}

// Raises the stored bests of the song at the selected difficulty, adds the coins and writes both
// to the save. Score, stars and hit rate are compared separately, so a play with a lower score can
// still improve the stars.
void LevelWonUIController::SaveResults() {
  SessionData& data = m_sessionData->Data();
  if (data.trackSelected != nullptr) {
    const int d = m_saveData->PlayerValues().difficultySelected;
    SongInfo& info = data.trackSelected->SongInfoPersisted();
    const auto slot = static_cast<std::size_t>(d);
    for (auto* list : {&info.score, &info.stars}) {
      // The lists grow on demand: for difficulty 2 and a list of one entry, the size becomes 3 and
      // the new entries are 0.
      if (list->size() <= slot) list->resize(slot + 1, 0);
    }
    if (info.hitrate.size() <= slot) info.hitrate.resize(slot + 1, 0.0F);
    // Only a strictly better score counts; repeating the best one adds nothing to the player's
    // score.
    if (info.score[slot] < data.songWinScore) {
      info.score[slot] = data.songWinScore;
      m_saveData->AddScore(data.songWinScore);
    }
    if (info.stars[slot] < data.songWinStars) info.stars[slot] = data.songWinStars;
    if (data.Hitrate > info.hitrate[slot]) info.hitrate[slot] = data.Hitrate;
  }
  m_saveData->AddCoins(data.songWinCoins);
  // With the interstitial reward earned the coins are added a second time: a win of 50 brings 100.
  if (data.isInterRewardedEarned) m_saveData->AddCoins(data.songWinCoins);
  // The song's record is written back before the save itself is stored, and achievements and the
  // leaderboard follow once the new totals are in.
  if (data.trackSelected != nullptr) data.trackSelected->Save();
  m_saveData->Save();
  if (m_socialManager != nullptr) {
    m_socialManager->CheckAchievements();
    m_socialManager->SendScoreToLeaderboard();
  }
}

void LevelWonUIController::ShowStars() {
  if (starsController == nullptr) {
    onAnimationCoinsFinish();
    return;
  }
  // Subscribed before the animation starts, so its finish cannot be missed. Without a stars
  // controller the next step is run directly.
  Keep(starsController->OnAnimationFinish().Subscribe([this] { onAnimationCoinsFinish(); }));
  starsController->StartAnimation(m_sessionData->Data().songWinStars);
}

void LevelWonUIController::onAnimationCoinsFinish() {
  const SessionData* data = &m_sessionData->Data();
  const int coins = data != nullptr ? data->songWinCoins : 0;
  if (coinAnimator != nullptr) coinAnimator->StartAnimation(coins, animationDuration);
  if (scoreAnimator != nullptr)
    scoreAnimator->StartAnimation(data != nullptr ? data->songWinScore : 0);
  for (auto& animator : m_panelAnimators) animator.SetTrigger("Show");
  m_panelsShown = true;
  // Coins already doubled by the interstitial reward are not offered for doubling again, so the
  // popup is passed over and its closing step is run at once.
  if ((data != nullptr && data->isInterRewardedEarned) || m_CollectCoinsPopup == nullptr) {
    onHidePopupCoins();
    return;
  }
  Keep(m_CollectCoinsPopup->onHide().Subscribe([this] { onHidePopupCoins(); }));
  // Both callbacks are in place before the popup shows. Earning the reward marks the coins as
  // doubled on this screen and is remembered for the scene change.
  m_CollectCoinsPopup->AddOnRewardedEarned([this] {
    m_rewardedX2Watched = true;
    if (coinAnimator != nullptr) coinAnimator->ShowX2();
  });
  m_CollectCoinsPopup->Show(coins);
}

void LevelWonUIController::onHidePopupCoins() {
  if (ratePopupController != nullptr) ratePopupController->Show();
}

// Advances the three panel animators and applies their values; the order of the list pairs each
// panel with its animator. A panel that is not set is skipped.
void LevelWonUIController::Update() {
  const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
  const std::array<ui::Widget*, 3> panels{ComboStatsAnimator, StatsAnimator, ButtonsAnimator};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    m_panelAnimators[i].Update(dt);
    if (panels[i] != nullptr) panels[i]->Apply(m_panelAnimators[i].Values());
  }
  // The back key leaves only when nothing lies over the screen, so it does not pull the scene away
  // from under an open popup.
  if (GetWorld().GetInput().GetKeyDown(KeyCode::Escape) && !AnyPopupShowing()) GoToMenu();
}

bool LevelWonUIController::AnyPopupShowing() const {
  if (ratePopupController != nullptr && ratePopupController->IsShowing()) return true;
  if (m_CollectCoinsPopup != nullptr && m_CollectCoinsPopup->IsVisible()) return true;
  if (m_PopupRewardedInter != nullptr && m_PopupRewardedInter->IsVisible()) return true;
  return m_popupsManager->IsPopupShown();
}

void LevelWonUIController::ChangeScene(const std::string& scene) {
  // The second argument is true unless the doubling reward was earned on this screen.
  if (m_sceneFlowManager != nullptr) m_sceneFlowManager->ChangeScene(scene, !m_rewardedX2Watched);
}

void LevelWonUIController::GoToMenu() {
  PlayButtonSound();
  ChangeScene(kSongListScene);
}

void LevelWonUIController::RestartGame() {
  m_sfxController->PlaySoundButtonPlay();
  // The flag lives in the session and outlasts this scene; left set, it would double the coins of
  // the next win as well.
  m_sessionData->Data().isInterRewardedEarned = false;
  if (m_charts != nullptr) {
    m_charts->PrepareReplay(m_sessionData->Data(), m_saveData->PlayerValues().difficultySelected);
  }
  ChangeScene(kGameScene);
}

void LevelWonUIController::PlayNextSongOnClick() {
  m_sessionData->Data().isInterRewardedEarned = false;
  // The wish for the next song travels in the session data, set before the song list is asked for.
  m_sessionData->Data().nextSongRequested = true;
  ChangeScene(kSongListScene);
}

void LevelWonUIController::PlayButtonSound() {
  m_sfxController->PlaySoundButton();
}

void LevelWonUIController::btnLike_Click() {
  PlayButtonSound();
  if (m_facebookManager != nullptr) m_facebookManager->OpenPageToLike();
}

void LevelWonUIController::btnFollow_Click() {
  PlayButtonSound();
  if (m_facebookManager != nullptr) m_facebookManager->FollowInstagram(Consts::Scenes::LevelWon);
}

void LevelWonUIController::btnShare_Click() {
  PlayButtonSound();
  try {
    Share();
  } catch (const std::logic_error& e) {
    GetWorld().GetLog().Error(std::string("Share: ") + e.what());
    // The button stays, so the player hears why nothing opened.
    m_nativeBridge->ShowToast(Localized("ShareUnavailable", "Sharing is not available yet"));
  }
}

void LevelWonUIController::Share() {
  throw std::logic_error("not implemented");
}

}  // namespace sqg
