#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/hud/CountdownAnimationController.hpp"
#include "gameplay/hud/CustomSlider.hpp"
#include "gameplay/hud/EffectsController.hpp"
#include "gameplay/hud/HudController.hpp"
#include "gameplay/hud/SkinController.hpp"
#include "gameplay/notes/Sinewave.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {
namespace {

TEST(CustomSliderTest, EasesTowardsTheLifeValueWithinTheBar) {
  ui::Slider widget;
  CustomSlider slider(&widget);
  slider.speed = 5.0F;
  slider.PrepareForStart();
  // Life values come in on a scale of 0 to 100 and are held as a share of the bar: -5 is clamped
  // to 0, and 80 further down becomes 0.8.
  slider.SetValue(-5.0F);
  EXPECT_FLOAT_EQ(slider.TargetValue(), 0.0F);
  slider.Update(0.1F, 1.0F);
  EXPECT_FLOAT_EQ(slider.CurrentValue(), 1.0F) << "easing is off until Continue";
  slider.Continue();
  // Speed 5 over 0.1 s is a step of 0.5, which takes the bar from 1 to 0.5. The second argument
  // scales time, so 0 in the next call leaves the bar where it is.
  slider.Update(0.1F, 1.0F);
  EXPECT_FLOAT_EQ(widget.Value(), 0.5F);
  slider.Update(0.1F, 0.0F);
  EXPECT_FLOAT_EQ(widget.Value(), 0.5F) << "a stopped world stops the easing";
  slider.Update(1.0F, 1.0F);  // a step past the target stays inside the bar
  EXPECT_FLOAT_EQ(widget.Value(), 0.0F);
  slider.SetValue(80.0F);
  EXPECT_FLOAT_EQ(slider.TargetValue(), 0.8F);
}

TEST(CountdownAnimationControllerTest, FollowsTheFlowAndFillsTheLifeMeterAThirdPerNumber) {
  ui::Text text;
  ui::Slider widget;
  CustomSlider life(&widget);
  CountdownAnimationController countdown;
  countdown.text = &text;
  countdown.m_LifeSlider = &life;
  std::vector<int> ticks;
  countdown.m_AudioPerSecond = [&](int n) { ticks.push_back(n); };
  int ends = 0;
  const Subscription countdownEndWatch = countdown.OnCountdownEnd().Subscribe([&] { ++ends; });
  EXPECT_FLOAT_EQ(countdown.NumberSeconds(), 0.6F);

  // Set before the first number, so that Follow(3) already puts the meter at 0.
  countdown.SetAnimateSlider(true);
  countdown.Follow(3);
  EXPECT_EQ(text.GetText(), "<b>3</b>");
  EXPECT_EQ(countdown.GetAnimator().CurrentClip(), "Count");
  EXPECT_FLOAT_EQ(widget.Value(), 0.0F);
  // The fills expected here are twice the seconds since the current number came, capped at that
  // number's share: 0.1 s gives 0.2, 0.6 s stops at 1/3, 0.25 s into the second number gives 0.5
  // (its cap is 2/3), and 1 s into the last one stops at 1.
  countdown.Update(0.1F);
  EXPECT_FLOAT_EQ(widget.Value(), 0.2F);
  countdown.Update(0.5F);  // the fill of a number ends at its third
  EXPECT_FLOAT_EQ(widget.Value(), 1.0F / 3.0F);
  countdown.Follow(2);
  countdown.Update(0.25F);
  EXPECT_FLOAT_EQ(widget.Value(), 0.5F);
  countdown.Follow(1);
  countdown.Update(1.0F);
  EXPECT_FLOAT_EQ(widget.Value(), 1.0F);
  // Zero after 1 is the real end: it raises the event once, hides the text and adds no tick.
  countdown.Follow(0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(text.IsActiveSelf());
  EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1}));

  // A count abandoned by a pause ends without raising the end.
  countdown.SetAnimateSlider(false);
  // Jumping from 3 straight to 0 is how an abandoned count looks; the counter is reset but `ends`
  // stays at 1.
  countdown.Follow(3);
  countdown.Follow(0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(countdown.Counter(), 0);
}

// One row of the table: a note's attribute and duration, whether effects are switched on, and the
// clip expected on each light and on the fire, followed by the fire's clip once the note is
// released.
struct EffectCase {
  const char* attribute;
  float duration;
  bool effects;
  const char* left;
  const char* right;
  const char* fire;
  const char* fireAfterRelease;
};

class EffectsControllerTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectsControllerTest, AttributeSelectsLightsAndFlames) {
  const EffectCase& c = GetParam();
  SessionData session;
  // Three different colours, so a light that took another string's colour would be noticed. The
  // note is on string 1 and should flash green.
  session.colorParticlesInButtons = {render::Color{255, 0, 0, 255}, render::Color{0, 255, 0, 255},
                                     render::Color{0, 0, 255, 255}};
  EffectsController effects;
  ui::Image left;
  ui::Image right;
  effects.imgLightLeft = &left;
  effects.imgLightRight = &right;
  effects.Construct(nullptr, &session, c.effects);
  NoteData note;
  note.stringPos = 1;
  note.attribute = c.attribute;
  note.duration = c.duration;
  effects.ExecuteEffect(note);
  EXPECT_EQ(effects.animLeftLight.CurrentClip(), c.left);
  EXPECT_EQ(effects.animRightLight.CurrentClip(), c.right);
  EXPECT_EQ(effects.animFire.CurrentClip(), c.fire);
  // Compared as a std::string because two char pointers would compare addresses and not text. Only
  // a flashing light is expected to have taken the string's colour.
  if (std::string(c.left) == "Flash") {
    // The light's own alpha, brought from 0-255 to 0-1, is put into the expected colour, so only
    // red, green and blue are really compared.
    EXPECT_EQ(left.color, session.colorParticlesInButtons[1].WithAlpha(left.color.a / 255.0F))
        << "the string's colour";
  }
  effects.StopEffect(note);
  EXPECT_EQ(effects.animFire.CurrentClip(), c.fireAfterRelease);
}

// Duration decides the kind of fire: a Fire note of 0.5 s burns on and fades out on release, while
// one without duration bursts, and the release does not change that. The last two rows repeat
// earlier ones with effects switched off, where every clip stays Off.
INSTANTIATE_TEST_SUITE_P(
    Attributes, EffectsControllerTest,
    ::testing::Values(EffectCase{"Splash", 0.0F, true, "Flash", "Flash", "Off", "Off"},
                      EffectCase{"Drum", 0.0F, true, "Flash", "Off", "Off", "Off"},
                      EffectCase{"Redoblante", 0.0F, true, "Off", "Flash", "Off", "Off"},
                      EffectCase{"Fire", 0.5F, true, "Off", "Off", "Continuous", "FadeOut"},
                      EffectCase{"Fire", 0.0F, true, "Off", "Off", "Burst", "Burst"},
                      EffectCase{"Explotion", 0.0F, true, "Flash", "Flash", "Burst", "Burst"},
                      EffectCase{"Ray", 0.0F, true, "Off", "Off", "Off", "Off"},
                      EffectCase{"Splash", 0.0F, false, "Off", "Off", "Off", "Off"},
                      EffectCase{"Fire", 0.5F, false, "Off", "Off", "Off", "Off"}));

TEST(SkinControllerTest, LoadsTheChosenSkinOncePerChange) {
  Configurator config(ConfigLoader::LoadShipped());
  SessionData session;
  session.InitValues();
  // Load returns true when the skin changes and false when the same one is asked for again, as the
  // second call with 2 shows. A number without a skin, 4 here, throws std::out_of_range.
  EXPECT_TRUE(SkinController::Load(2, config, session));
  EXPECT_EQ(session.colorParticlesInButtons[0], config.ColorParticleLightBlue());
  EXPECT_EQ(session.colorParticlesInButtons[1], config.ColorParticleGreen());
  EXPECT_EQ(session.colorParticlesInButtons[2], config.ColorParticleYellow());
  EXPECT_EQ(session.colorParticleSpecialNote, config.ColorParticleYellow());
  EXPECT_EQ(SkinController::SpritePath(2, "note_1"), "gold/note_1");
  EXPECT_FALSE(SkinController::Load(2, config, session));
  EXPECT_TRUE(SkinController::Load(3, config, session));
  EXPECT_EQ(session.colorParticlesInButtons[1], config.ColorParticlePurple());
  EXPECT_THROW(SkinController::Load(4, config, session), std::out_of_range);
}

}  // namespace
}  // namespace sqg

namespace sqg {
namespace {

TEST(SinewaveTest, TrailGetsPointsPerUnitAndFadesOutWhenStopped) {
  Sinewave trail;
  // A constant amplitude of 1 leaves the bare sine, so the x of a point can be compared with
  // std::sin directly.
  trail.amplitudeCurve = [](float) { return 1.0F; };
  trail.SetLimits(0.0F, 3.5F);
  // The length of 3.5 at four points per unit makes 14 steps, and one more point closes the line:
  // 15.
  EXPECT_EQ(trail.Points(), 15);
  trail.Update(0.1F, 0.3F);
  EXPECT_EQ(trail.Line().size(), 2U) << "an Off trail keeps its straight line";
  trail.Play();
  trail.Update(0.1F, 0.3F);
  ASSERT_EQ(trail.Line().size(), 15U);
  EXPECT_FLOAT_EQ(trail.Line().back().y, 3.5F);
  // The first point sits at height 0, so its x depends on the second argument of Update alone:
  // sin(0.3). That argument stays the same through the test, so any later change in x comes from
  // the fade.
  EXPECT_NEAR(trail.Line().front().x, std::sin(0.3F), 1e-5);
  trail.Stop();
  // The stop takes 0.25 s in all. After 0.125 s half the wave is left, and the next 0.125 s turn
  // the trail Off.
  trail.Update(0.125F, 0.3F);  // half way through the stop: half the wave
  EXPECT_NEAR(trail.Line().front().x, 0.5F * std::sin(0.3F), 1e-5);
  trail.Update(0.125F, 0.3F);
  EXPECT_EQ(trail.State(), Sinewave::States::Off);
}

}  // namespace
}  // namespace sqg

namespace sqg {
namespace {

// Ads service that reports a banner of the given share for the play scene and -1 for other scenes.
// It never has an ad ready, and its load and show calls run a callback at once, so a caller
// waiting for an answer is not left hanging.
class BannerAds final : public IAdsImplementation {
 public:
  explicit BannerAds(float share) : m_share(share) {}
  float GetBannerHeightPercent(const std::string& scene) const override {
    return scene == "GameScene" ? m_share : -1.0F;
  }
  void LoadAppOpenAd(std::function<void(bool)> onContinue) override { onContinue(false); }
  void LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) override {
    onContinue(false);
  }
  void ShowAppOpenAd(std::function<void()> onContinue) override { onContinue(); }
  void ShowInterstitialFirstLoading(std::function<void()> onContinue) override { onContinue(); }
  void ShowRewardedInterstitial(std::function<void()>, std::function<void()> canceled) override {
    canceled();
  }
  bool IsRewardedInterstitialLoaded() const override { return false; }
  void ShowRewardedVideo(std::function<void()> onFlowContinue, std::function<void()>,
                         const std::string&) override {
    onFlowContinue();
  }
  bool IsRewardedVideoLoaded() const override { return false; }
  bool IsRewardedInterstitialEnabled() const override { return false; }
  void MarkRewardedInterstitialAsOffered() override {}
  std::shared_ptr<Interstitial> GetITTToShow(const std::string&, const std::string&) override {
    return nullptr;
  }
  bool IsLoaded() const override { return true; }
  std::string Name() const override { return "Ads"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager&) override {}
  void Initialize() override {}

 private:
  float m_share;
  Signal<IAsyncComponent&> m_onLoaded;
};

// Remote flags in which a single key can be on; every other key reads as false.
class LessIntrusive final : public IRemoteFlags {
 public:
  explicit LessIntrusive(bool on) : m_on(on) {}
  bool IsLoaded() const override { return true; }
  bool GetBool(const std::string& key) const override {
    return key == "less_intrusive_ads" && m_on;
  }

 private:
  bool m_on;
};

TEST(HudControllerTest, MovesTheHudUnderATopBannerOnlyInTheLessIntrusiveMode) {
  struct Case {
    bool lessIntrusive;
    float banner;
    float expectedY;
  };
  // A banner of 0.1 on a 1920 high canvas moves the HUD by 192. With the flag off, or with a share
  // of -1, it stays at 0.
  for (const Case& c :
       {Case{true, 0.1F, 192.0F}, Case{false, 0.1F, 0.0F}, Case{true, -1.0F, 0.0F}}) {
    BannerAds ads(c.banner);
    LessIntrusive remote(c.lessIntrusive);
    // New widgets for each case, so a shift or a hidden widget from the case before cannot carry
    // over.
    ui::Widget hud;
    ui::Widget hidden;
    const bool moved = HudController::Apply(&ads, &remote, 1920.0F, hud, {&hidden});
    EXPECT_FLOAT_EQ(hud.rect.anchoredPosition.y, c.expectedY) << c.lessIntrusive << " " << c.banner;
    // The result, the shift and the hidden widgets go together: Apply returns true exactly when
    // the HUD moved, and only then is the listed widget switched off.
    EXPECT_EQ(moved, c.expectedY != 0.0F);
    EXPECT_EQ(hidden.IsActiveSelf(), !moved);
  }
}

}  // namespace
}  // namespace sqg
