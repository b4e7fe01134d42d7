// What the local network puts on screen, and the song-list promotion entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "services/ads/BannerBehavior.hpp"
#include "services/ads/BannersController.hpp"
#include "services/ads/Interstitial.hpp"
#include "services/ads/InterstitialsController.hpp"
#include "services/ads/MediationController.hpp"
#include "services/remote_config/sdk/RemoteConfigClient.hpp"
#include "services/remote_config/sdk/RemoteSettings.hpp"
#include "tests/services/ads/AdsTestWorld.hpp"

namespace sqg {
namespace {

// Returns null both when the object does not exist and when it has no canvas, so callers assert on
// the result before using it.
ui::CanvasComponent* FindCanvas(World& world, const std::string& objectName) {
  GameObject* object = world.Find(objectName);
  return object != nullptr ? object->GetComponent<ui::CanvasComponent>() : nullptr;
}

TEST(HouseAdsOverlayTest, AFullScreenAdIsACardWithACountdownAndACloseButton) {
  // Declared before the world so that they are destroyed after it: the network component living in
  // that world is given pointers to both.
  render::DrawRegistry drawables;
  ui::EventSystem events;
  testing::AdsTestWorld t;
  GameObject& object = t.world.CreateGameObject("Ads");
  // The network is added by hand instead of through Start(), because Start() passes no draw
  // registry or event system. No ads service exists in this test.
  t.network = &object.AddComponent<ads::HouseAdsNetwork>(testing::AdsTestWorld::QuickSettings(),
                                                         &drawables, &events);
  ads::HouseAdsNetwork& network = *t.network;
  network.Settings().promotedSongs = {"Iron Tide"};
  std::unique_ptr<ads::IFullScreenAd> ad;
  network.Load(ads::AdFormat::Interstitial, "house/itt",
               [&](std::unique_ptr<ads::IFullScreenAd> a, auto) { ad = std::move(a); });
  // Wait(0.1) runs 0.1 * 60 + 2 = 8 frames, about 0.13 seconds, which outlasts the 0.05 second
  // load delay of the quick settings.
  t.Wait(0.1);
  ASSERT_NE(ad, nullptr);
  int closed = 0;
  const Subscription adFullScreenContentClosedWatch =
      ad->OnAdFullScreenContentClosed().Subscribe([&] { ++closed; });
  ad->Show({});
  t.world.Step(2);
  ui::CanvasComponent* canvas = FindCanvas(t.world, "HouseAd");
  ASSERT_NE(canvas, nullptr);
  auto* song = dynamic_cast<ui::Text*>(canvas->GetCanvas().Root().Find("AdSong"));
  ASSERT_NE(song, nullptr);
  EXPECT_NE(song->GetText().find("Iron Tide"), std::string::npos);
  auto* close = dynamic_cast<ui::Button*>(canvas->GetCanvas().Root().Find("AdClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->IsActiveSelf()) << "hidden during the countdown";
  // 20 more frames, about 0.33 seconds, pass the 0.2 second interstitial countdown. Auto close is
  // set to Never, so the ad is still up and waits for the button.
  t.Wait(0.3);
  EXPECT_TRUE(close->IsActiveSelf());
  // The handler is called directly, with no pointer event routed through the event system. The
  // closed signal has to arrive within this call, as no frame runs before the count is checked.
  close->OnPointerClick(ui::PointerEventData{});
  EXPECT_EQ(closed, 1);
  // The overlay object is looked up only after further frames, whereas the closed signal was
  // expected at once.
  t.world.Step(2);
  EXPECT_EQ(t.world.Find("HouseAd"), nullptr) << "the overlay is gone";
  EXPECT_EQ(network.ShowingAd(), nullptr);
}

TEST(HouseAdsOverlayTest, BannerStripsAppearOnlyWhileShownAndFilled) {
  render::DrawRegistry drawables;
  ui::EventSystem events;
  testing::AdsTestWorld t;
  GameObject& object = t.world.CreateGameObject("Ads");
  auto& network = object.AddComponent<ads::HouseAdsNetwork>(testing::AdsTestWorld::QuickSettings(),
                                                            &drawables, &events);
  auto view = network.CreateBannerView("house/banner",
                                       network.GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(),
                                       ads::AdPosition::Top);
  EXPECT_EQ(view->GetHeightInPixels(), 162.0f);
  view->Show();
  // Show() on an unfilled view is remembered: once the load below completes, the strip appears
  // without a second Show().
  EXPECT_EQ(t.world.Find("HouseBanner"), nullptr) << "an empty view takes no room";
  view->LoadAd();
  t.Wait(0.1);
  GameObject* strip = t.world.Find("HouseBanner");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(network.ShownBanners().size(), 1u);
  view->Hide();
  // Hiding deactivates the strip object and does not destroy it, so the pointer found earlier can
  // still be used here.
  EXPECT_FALSE(strip->ActiveSelf());
  EXPECT_TRUE(network.ShownBanners().empty());
}

TEST(MediationControllerTest, PlacesTheEntryOnceSettingsArrivedAndOpensOnlyWebPages) {
  testing::AdsTestWorld t;
  RemoteConfigClient client(RemoteConfigSettings{}, {});
  RemoteSettings settings(client);
  auto& mediation = t.world.CreateGameObject("Mediation").AddComponent<MediationController>();
  mediation.UseServices(&settings, nullptr);
  t.world.Step(1);
  ASSERT_EQ(MediationController::Instance(), &mediation);
  ui::Widget list("List");
  EXPECT_EQ(mediation.CreateBanner(1, list, false), nullptr) << "no settings yet";

  // Nothing here calls the mediation controller. It learns of the values through the settings
  // object it was given, which reads from this client.
  client.ActivateValues(
      {{"BannerURL", "https://sqguitar.example/more"}, {"BannerOrderInList", "2"}});
  client.FetchAndActivate({});
  client.Update();
  EXPECT_TRUE(mediation.EnableBannerInList);
  // With true as the last argument the entry is placed only at the remote order. The same order 1
  // with false, just below, does give a banner.
  EXPECT_EQ(mediation.CreateBanner(1, list, true), nullptr) << "order 1 is not the remote order 2";
  BannerBehavior* banner = mediation.CreateBanner(1, list, false);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->URL, "https://sqguitar.example/more");
  banner->OnPointerClick(ui::PointerEventData{});

  std::vector<std::string> opened;
  std::vector<std::string> sent;
  // Built directly with two recording callbacks, one for event names and one for opened addresses,
  // so the test can see what a click reports apart from what it opens.
  BannerBehavior unsafe([&](const std::string& e) { sent.push_back(e); },
                        [&](const std::string& url) { opened.push_back(url); });
  unsafe.SetData("file:///etc/passwd");
  unsafe.OpenUrl();
  // A file address never reaches the opener, yet the click is still reported as an event.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(sent, (std::vector<std::string>{"BannerCreated", "ClickOnBanner"}));

  // A later controller must not replace the shared instance, so the world is stepped to let it
  // start before the instance is compared again.
  auto& second = t.world.CreateGameObject("Mediation2").AddComponent<MediationController>();
  t.world.Step(2);
  EXPECT_EQ(MediationController::Instance(), &mediation)
      << "the first instance stays the shared one";
  (void)second;
}

}  // namespace
}  // namespace sqg
