/*
 * Takes the consent flow from its start to the signal that ends it, and checks what is left in the
 * preferences. The fixture's settings decide the path: a form answered by the test, an automatic
 * answer, a failed update or a player outside the area. Start builds the client from those
 * settings, so they must be changed before it. Several checks open a second Preferences on the
 * same folder, which shows that a value reached the disk and not just memory.
 */
#include "services/consent/GdprController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "services/consent/RevokeConsentPopupController.hpp"
#include "services/consent/sdk/ConsentClient.hpp"
#include "tests/framework/save/SaveTestFolder.hpp"

namespace sqg {
namespace {

struct ConsentFixture {
  testing::SaveTestFolder folder;
  Preferences prefs{folder.Path()};
  consent::ConsentSettings settings;
  // Built only in Start, so that a test can change the settings first.
  std::unique_ptr<consent::ConsentClient> client;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  GdprController* gdpr = nullptr;
  int accepted = 0;

  ConsentFixture() {
    world.GetLog().SetQuiet(true);
    world.GetLog().StartCapture();
    world.Scenes().CreateScene("SplashInner");
  }
  void Start() {
    client = std::make_unique<consent::ConsentClient>(prefs, settings);
    gdpr = &world.CreateGameObject("Gdpr").AddComponent<GdprController>();
    gdpr->Construct(prefs, client.get(), nullptr, nullptr, nullptr, nullptr);
    // Subscribed before ShowConsent, because the flow can end inside that call, for example with
    // an automatic answer, and the signal would be missed.
    acceptedWatch = gdpr->OnConsentAccepted().Subscribe([this] { ++accepted; });
    gdpr->ShowConsent();
  }
  // Declared last and so destroyed first, before the world that owns the controller it watches.
  Subscription acceptedWatch;
};

TEST(ConsentTest, ThePlayersAnswerIsStoredAndTheFlowAlwaysEnds) {
  struct Case {
    const char* name;
    bool accept;
    bool expectConsent;
  };
  for (const Case c : {Case{"accepted", true, true}, Case{"declined", false, false}}) {
    ConsentFixture f;
    f.Start();
    ASSERT_NE(f.client->Form(), nullptr) << c.name;
    EXPECT_TRUE(f.client->Form()->IsShowing());
    EXPECT_EQ(f.accepted, 0) << "waits for the player";
    // Opening the details is not an answer: the form must still take Accept or Decline afterwards.
    f.client->Form()->Details();
    EXPECT_TRUE(f.client->Form()->DetailsShown());
    if (c.accept)
      f.client->Form()->Accept();
    else
      f.client->Form()->Decline();
    // The signal and the GDPR_Accepted flag mean that the question was dealt with, not that the
    // player agreed. Both come out the same after a refusal; only HasConsent tells the two apart.
    EXPECT_EQ(f.accepted, 1) << c.name;
    EXPECT_EQ(f.prefs.GetInt("GDPR_Accepted"), 1);
    EXPECT_EQ(consent::ConsentInformation::HasConsent(f.prefs), c.expectConsent) << c.name;
    EXPECT_TRUE(f.world.GetLog().HasCaptured("Consent status:Obtained"));
    Preferences reread(f.folder.Path());
    EXPECT_EQ(consent::ConsentInformation::HasConsent(reread), c.expectConsent)
        << "kept for the ads layer";
  }
}

TEST(ConsentTest, EveryStartAsksAfreshAndFailuresEndTheFlow) {
  ConsentFixture f;
  // Writes an answer as an earlier session would have left it, so that its reset can be seen
  // below.
  consent::ConsentInformation(f.prefs).Answer(consent::ConsentAnswer::Accepted);
  consent::ConsentInformation(f.prefs).Status(consent::ConsentStatus::Obtained);
  f.settings.failUpdate = true;  // no network
  f.Start();
  // A failed update still gives the signal and sets the flag, so the game isn't held up, but it
  // leaves no consent behind.
  EXPECT_EQ(f.accepted, 1);
  EXPECT_EQ(f.prefs.GetInt("GDPR_Accepted"), 1);
  EXPECT_FALSE(consent::ConsentInformation::HasConsent(f.prefs)) << "the earlier answer was reset";
  EXPECT_TRUE(f.world.GetLog().HasCaptured("Consent information could not be updated: no network"));

  ConsentFixture outside;
  outside.settings.underEea = false;
  outside.Start();
  EXPECT_EQ(outside.accepted, 1) << "no form to show";
  // Outside the area consent counts as given although nobody was asked.
  EXPECT_TRUE(consent::ConsentInformation::HasConsent(outside.prefs));

  ConsentFixture automatic;
  automatic.settings.autoAnswer = "decline";
  automatic.Start();
  EXPECT_EQ(automatic.accepted, 1);
  EXPECT_FALSE(consent::ConsentInformation::HasConsent(automatic.prefs));
}

TEST(ConsentTest, TheFormOnScreenIsAnsweredWithItsButtons) {
  // Declared before the fixture, so both outlive the world whose form uses them.
  render::DrawRegistry drawables;
  ui::EventSystem events;
  ConsentFixture f;
  f.settings.headlessAnswer = "none";  // a form on screen even here
  // Start isn't used here, because its client gets no world, draw registry or event system, and
  // the form needs them to appear on screen.
  f.client =
      std::make_unique<consent::ConsentClient>(f.prefs, f.settings, &f.world, &drawables, &events);
  auto& gdpr = f.world.CreateGameObject("Gdpr").AddComponent<GdprController>();
  gdpr.Construct(f.prefs, f.client.get(), nullptr, nullptr, nullptr, nullptr);
  const Subscription consentAcceptedWatch =
      gdpr.OnConsentAccepted().Subscribe([&] { ++f.accepted; });
  gdpr.ShowConsent();
  GameObject* form = f.world.Find("ConsentForm");
  ASSERT_NE(form, nullptr);
  auto& root = form->GetComponent<ui::CanvasComponent>()->GetCanvas().Root();
  dynamic_cast<ui::Button*>(root.Find("BtnDetails"))->OnPointerClick(ui::PointerEventData{});
  // The explanation of declining has to be in the body text once the details button was clicked.
  EXPECT_NE(dynamic_cast<ui::Text*>(root.Find("ConsentBody"))->GetText().find("Decline:"),
            std::string::npos);
  dynamic_cast<ui::Button*>(root.Find("BtnDecline"))->OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(f.accepted, 1);
  EXPECT_EQ(f.client->Answer(), consent::ConsentAnswer::Declined);
  // The form is looked up again after one frame, which gives its removal time to take effect.
  f.world.Step(1);
  EXPECT_EQ(f.world.Find("ConsentForm"), nullptr);
}

TEST(ConsentTest, RevokingClearsTheRecordsAndQuits) {
  ConsentFixture f;
  // Consent is given first, so that there are records for the revocation to remove.
  f.settings.autoAnswer = "accept";
  f.Start();
  f.prefs.SetInt("GDPR_is_eu", 1);
  auto& popup = f.world.CreateGameObject("Revoke").AddComponent<RevokeConsentPopupController>();
  popup.Construct(f.prefs);
  popup.RevokeConsent_click();
  // Reads the folder again, as the records must be gone from disk before the game quits.
  Preferences reread(f.folder.Path());
  EXPECT_FALSE(reread.HasKey("GDPR_Accepted"));
  EXPECT_FALSE(reread.HasKey("GDPR_is_eu"));
  EXPECT_FALSE(consent::ConsentInformation::HasConsent(reread));
  // The headless platform only notes the request to quit, so the test can go on and check it.
  EXPECT_TRUE(f.world.Platform().QuitRequested());
  EXPECT_TRUE(f.world.GetLog().HasCaptured("RevokeConsent_click"));
  EXPECT_TRUE(GdprController::UnderGDPR());
}

}  // namespace
}  // namespace sqg
