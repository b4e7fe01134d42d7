/*
 * Checks how scene assets are requested, reported and released. The fixture publishes a small
 * package in a temporary directory, points an AddressableSystem at it, and attaches an
 * AddressableLoaderController to an object in a headless world. Tests ask for a scene's assets,
 * step the world until the worker threads' results arrive, and then look at the reported scenes
 * and the loader's objects.
 */
#include "framework/content/AddressableLoaderController.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableGoCreator.hpp"
#include "framework/scenes/AddresableSceneDependences.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg {
namespace {

using test::TempDir;

// The prefix is added only if the key does not contain it anywhere, which is why "a/SQ_1/b" stays
// as it is. The ".prefab" ending is likewise added only once.
TEST(AddressableObjectTest, FinalKeyGetsOnePrefixAndTheLanguage) {
  const struct {
    const char* key;
    const char* expected;
  } cases[] = {{"ui/{lang}/title.json", "SQ_1/ui/fr/title.json"},
               {"SQ_1/ui/{lang}/title.json", "SQ_1/ui/fr/title.json"},
               {"a/SQ_1/b", "a/SQ_1/b"},
               {"plain", "SQ_1/plain"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AddressableLoaderController::AddressableObject::GetFinalKey(c.key, "fr"), c.expected)
        << c.key;
  }
  EXPECT_EQ(AddressableGoCreator::TemplateKey("ui/Button"), "ui/Button.prefab");
  EXPECT_EQ(AddressableGoCreator::TemplateKey("ui/Button.prefab"), "ui/Button.prefab");
}

class LoaderControllerTest : public ::testing::Test {
 protected:
  // The catalogue must be on disk before LoadCatalogue reads it, and the loader needs its system,
  // scene table, language and callback before the first step.
  void SetUp() override {
    ContentCatalogue catalogue;
    test::AddPackage(catalogue, source.Path(), "ui.pack",
                     {{"SQ_1/ui/fr/title.json", ContentKind::Data, "titre"},
                      {"SQ_1/shared.json", ContentKind::Data, "shared"},
                      {"SQ_1/Button.prefab", ContentKind::Template, R"({"prefab": "Button"})"}});
    test::WriteCatalogue(catalogue, source.Path());
    system.LoadCatalogue();
    system.RegisterPrefab("Button", kButton);
    // The table covers a scene with no keys, two scenes sharing an asset, and one with a key that
    // is not in the catalogue.
    config = AddresableSceneDependences({{"Menu", false, {}},
                                         {"Store", false, {"ui/{lang}/title.json", "shared.json"}},
                                         {"Settings", false, {"shared.json"}},
                                         {"Broken", false, {"missing.json", "shared.json"}}});
    world.GetLog().StartCapture();
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("Main");
    auto& object = world.CreateGameObject("SceneManager");
    loader = &object.AddComponent<AddressableLoaderController>();
    loader->Construct(system);
    loader->SetSceneDependences(&config);
    loader->SetLanguageSource([] { return std::string("fr"); });
    loader->onSceneDependenciesLoaded = [this](const std::string& scene) {
      reported.push_back(scene);
    };
    world.Step(1);
  }

  // Frames until `done` holds (loads finish on worker threads).
  template <class F>
  bool StepUntil(F done) {
    // The limit of 2000 frames makes a load that never finishes fail the test instead of hanging
    // it. The short sleep gives the workers real time, since headless frames alone may pass too
    // fast.
    for (int i = 0; i < 2000 && !done(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::size_t LoadedFor(const std::string& scene) const {
    std::size_t count = 0;
    for (const auto& object : loader->Objects())
      count += object->Scene() == scene && object->IsLoaded();
    return count;
  }

  inline static const Prefab kButton{"Button", [](GameObject&) {}};
  // Declaration order matters here. The system is built from the two directory paths, and the
  // world, declared after the config, the system and the reported list, is destroyed before them,
  // so the loader never outlives what it points to.
  TempDir source;
  TempDir cache;
  std::vector<std::string> reported;
  AddresableSceneDependences config;
  AddressableSystem system{nullptr, source.Path().string(), cache.Path()};
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  AddressableLoaderController* loader = nullptr;
};

TEST_F(LoaderControllerTest, SceneWithoutKeysIsReadyAtOnceAndUnknownScenesThrow) {
  // Scene names match without regard to case, and the callback gets the name as it was asked for.
  // It runs inside the call, with no step in between.
  loader->LoadSceneAddressables("menu");
  EXPECT_EQ(reported, std::vector<std::string>{"menu"});
  EXPECT_THROW(loader->LoadSceneAddressables("Nowhere"), std::runtime_error);
}

// Both scenes name shared.json, yet each holds its own object: two for Store and one for Settings
// make three. Unloading Store therefore leaves the Settings copy loaded.
TEST_F(LoaderControllerTest, EachSceneLoadsAndReleasesItsOwnCopy) {
  loader->LoadSceneAddressables("Store");
  loader->LoadSceneAddressables("Settings");
  ASSERT_TRUE(StepUntil([&] { return reported.size() == 2; }));
  EXPECT_EQ(LoadedFor("Store"), 2u);
  EXPECT_EQ(LoadedFor("Settings"), 1u);
  EXPECT_EQ(loader->Objects().size(), 3u);
  EXPECT_EQ(loader->Objects()[0]->Obj()->Text(), "titre");

  loader->UnloadAddressables("Store");
  EXPECT_EQ(LoadedFor("Store"), 0u);
  EXPECT_EQ(LoadedFor("Settings"), 1u);
}

// A scene is reported once each dependency has finished, whether it loaded or failed. The log
// names the key as written in the table, without the prefix.
TEST_F(LoaderControllerTest, FailedDependencyIsLoggedAndDoesNotHoldTheScene) {
  loader->LoadSceneAddressables("Broken");
  ASSERT_TRUE(StepUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(reported, std::vector<std::string>{"Broken"});
  EXPECT_TRUE(world.GetLog().HasCaptured("Error loading asset: missing.json"));
  EXPECT_EQ(LoadedFor("Broken"), 1u);
}

TEST_F(LoaderControllerTest, SceneAskedForAgainWhileLoadedIsReportedAgain) {
  loader->LoadSceneAddressables("Settings");
  ASSERT_TRUE(StepUntil([&] { return reported.size() == 1; }));
  // Nothing is left to load, so the second report arrives within the call.
  loader->LoadSceneAddressables("Settings");
  EXPECT_EQ(reported.size(), 2u);
}

// A single request belongs to a scene for ownership, but does not count as loading that scene.
TEST_F(LoaderControllerTest, ComponentRequestsServeTheAssetWithoutReportingTheScene) {
  std::shared_ptr<const ContentData> got;
  loader->GetAddressableAsync("shared.json", "Menu",
                              [&](std::shared_ptr<const ContentData> data) { got = data; });
  ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
  EXPECT_EQ(got->Text(), "shared");
  EXPECT_TRUE(reported.empty());
}

TEST_F(LoaderControllerTest, GoCreatorPutsTheTemplateUnderItsObject) {
  auto& holder = world.CreateGameObject("Holder");
  auto& creator = holder.AddComponent<AddressableGoCreator>("Button");
  creator.Construct(system);
  // The cast selects the base class's Construct, which takes the loader; the call above it is the
  // creator's own, which takes the system.
  static_cast<BaseAddressableComponent&>(creator).Construct(*loader);
  ASSERT_TRUE(StepUntil([&] { return creator.Created() != nullptr; }));
  EXPECT_EQ(creator.Path(), "Button.prefab");
  EXPECT_EQ(creator.Created()->GetTransform().Parent(), &holder.GetTransform());
}

}  // namespace
}  // namespace sqg
