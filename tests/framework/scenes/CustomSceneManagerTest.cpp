/*
 * Runs scene changes on a headless world, frame by frame, and checks which scenes load, in which
 * order they come and go, and what happens when content or a startup component holds them up. The
 * fixture writes a small content source with one usable pack and one missing pack, and registers
 * empty built-in scenes. It records scene events and progress texts in vectors that the tests
 * compare. Requests finish over several frames, so tests step the world until a condition holds.
 * The last test works without the fixture and gives ContainerSceneLoader a project context of its
 * own.
 */
#include "framework/scenes/CustomSceneManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/scenes/AddressableScene.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/scenes/AsyncScene.hpp"
#include "framework/scenes/ContainerSceneLoader.hpp"
#include "tests/framework/content/ContentFixture.hpp"

namespace sqg {
namespace {

// Stands for a slow component. Its signal is not raised by these tests; they flip the loaded flag,
// and the waiting scene change has to notice that by itself.
class FakeAnalyzer : public IAsyncComponent {
 public:
  bool IsLoaded() const override { return loaded; }
  std::string Name() const override { return "AnalyzerBridge"; }
  // A fixed value that the timeout message prints as "AnalyzerBridge (25%)".
  float Progress() const override { return 0.25f; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& manager) override { manager.AddAsyncComponent(*this); }
  bool loaded = false;

 private:
  Signal<IAsyncComponent&> m_onLoaded;
};

class CustomSceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentCatalogue catalogue;
    test::AddPackage(catalogue, source.Path(), "scenes/store.pack",
                     {{"SQ_1/Store.scene", ContentKind::Scene, R"({"scene": "Store"})"},
                      {"SQ_1/Menu.scene.old", ContentKind::Scene, R"({"scene": "Menu"})"}});
    test::AddPackage(catalogue, source.Path(), "scenes/broken.pack",
                     {{"SQ_1/Broken.scene", ContentKind::Scene, R"({"scene": "Menu"})"}});
    test::WriteCatalogue(catalogue, source.Path());
    // The catalogue written above still lists SQ_1/Broken.scene, so the scene is found by key and
    // fails only when its pack has to be fetched.
    std::filesystem::remove(source.Path() / "scenes/broken.pack");
    system.LoadCatalogue();

    for (const char* name :
         {"Loading", "Menu", "ModeSelection", "ClassicMusicSelection", "Store"}) {
      // The builders are empty because only loading and unloading matter here. "Broken" is left
      // out, so it can come from content alone, while "Store" exists both here and in the
      // catalogue.
      world.Scenes().RegisterScene(name, [](Scene&) {});
    }
    world.Scenes().RegisterScene("Framework", [](Scene&) {});
    world.GetLog().StartCapture();
    world.GetLog().SetQuiet(true);
    // Created before the watchers below subscribe, so it leaves no entry in events. It is not
    // among the configured screens and has to survive Single loads.
    world.Scenes().CreateScene("Framework");

    auto& object = world.CreateGameObject("SceneManager");
    loader = &object.AddComponent<AddressableLoaderController>();
    loader->Construct(system);
    manager = &object.AddComponent<CustomSceneManager>();
    manager->Construct(*loader, &asyncManager, downloader, nullptr);
    // The flag sends a change through the Loading scene, as for ClassicMusicSelection and Broken;
    // with false the target loads directly. The list names assets to load with the scene, and
    // missing.json is in no pack.
    manager->SetConfig(AddresableSceneDependences({{"Loading", false, {}},
                                                   {"Menu", false, {}},
                                                   {"ModeSelection", false, {}},
                                                   {"ClassicMusicSelection", true, {}},
                                                   {"Store", false, {"missing.json"}},
                                                   {"Broken", true, {}}}));
    // A load is noted as "+Menu" and an unload as "-Menu", in one vector, so that IndexOf can
    // compare their order.
    subscriptions.push_back(world.Scenes().SceneLoaded().Subscribe(
        [this](Scene& s, LoadSceneMode) { events.push_back("+" + s.Name()); }));
    subscriptions.push_back(world.Scenes().SceneUnloaded().Subscribe(
        [this](Scene& s) { events.push_back("-" + s.Name()); }));
    subscriptions.push_back(manager->AddProgressListener(
        [this](const std::string& text, float) { progressTexts.push_back(text); }));
    world.Step(1);
  }

  // Members are destroyed in reverse order, so system and downloader would go before world.
  // Shutting the world down here lets its components end while the objects they were given still
  // exist.
  void TearDown() override { world.Shutdown(); }

  // Steps up to the given number of frames and returns the condition's last value, so running out
  // of frames gives false. The sleep after each frame gives work outside the frame loop real time:
  // 1000 frames allow at least 0.2 seconds. The condition is evaluated once more at the end, so it
  // must be repeatable.
  template <class F>
  bool StepUntil(F done, int frames = 1000) {
    for (int i = 0; i < frames && !done(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  bool Loaded(const std::string& name) const {
    return world.Scenes().GetSceneByName(name) != nullptr;
  }
  // Finds the first occurrence. An event that was not recorded gives events.size(), which places
  // it after every recorded one.
  std::size_t IndexOf(const std::string& event) const {
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) -
                                    events.begin());
  }

  test::TempDir source;
  test::TempDir cache;
  std::vector<std::string> events;
  std::vector<std::string> progressTexts;
  AsyncManager asyncManager{[](const std::string&) {}};
  FakeAnalyzer analyzer;
  // Declared before system, which takes its address. At 60 frames a second, a wait of 30 seconds
  // is 1800 steps.
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  AddressableSystem system{&world, source.Path().string(), cache.Path()};
  AddressableDownloader downloader{system};
  AddressableLoaderController* loader = nullptr;
  CustomSceneManager* manager = nullptr;
  std::vector<Subscription> subscriptions;
};

TEST_F(CustomSceneManagerTest, SceneKindIsDecidedByAnExactContentKey) {
  std::shared_ptr<CustomScene> store, menu;
  // Creating the scene object answers through a callback and loads nothing into the world yet.
  // "Store" becomes a content scene although a built-in scene of that name is registered, so the
  // catalogue key takes precedence.
  CustomScene::CreateAsync(downloader, "Store", *manager,
                           [&](std::shared_ptr<CustomScene> s) { store = s; });
  CustomScene::CreateAsync(downloader, "Menu", *manager,
                           [&](std::shared_ptr<CustomScene> s) { menu = s; });
  ASSERT_TRUE(StepUntil([&] { return store && menu; }));
  EXPECT_NE(dynamic_cast<AddressableScene*>(store.get()), nullptr);
  EXPECT_EQ(dynamic_cast<AddressableScene*>(store.get())->SceneUri(), "SQ_1/Store.scene");
  EXPECT_NE(dynamic_cast<AsyncScene*>(menu.get()),
            nullptr);  // "SQ_1/Menu.scene.old" is only a longer key
}

TEST_F(CustomSceneManagerTest, OnlyTheFirstOfTwoRequestsIsCarriedOutAndCaseIsIgnored) {
  // The lower-case name finds the scene registered as "Menu", but CurrentScreen() keeps the
  // spelling of the request.
  manager->LoadSceneAsync("menu", LoadSceneMode::Single);
  manager->LoadSceneAsync("ModeSelection", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return Loaded("Menu") && !manager->IsSceneLoading(); }));
  // Extra frames would let a queued second request appear; it does not, so a request made during a
  // load is dropped.
  world.Step(5);
  EXPECT_FALSE(Loaded("ModeSelection"));
  EXPECT_EQ(manager->CurrentScreen(), "menu");
  EXPECT_TRUE(world.GetLog().HasCaptured("LoadScene: menu"));
}

TEST_F(CustomSceneManagerTest, PreviousScreensGoAfterTheTargetOrAfterTheLoadingScene) {
  manager->LoadSceneAsync("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return Loaded("Menu") && !manager->IsSceneLoading(); }));
  // ModeSelection is configured without the Loading scene, so the old screen stays until the new
  // one is up: +Menu, +ModeSelection, -Menu.
  manager->LoadSceneAsync("ModeSelection", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return !Loaded("Menu"); }));
  EXPECT_LT(IndexOf("+ModeSelection"), IndexOf("-Menu"));
  EXPECT_EQ(manager->PreviousScreen(), "Menu");

  // This target goes through the Loading scene, so the old screen leaves before the new one
  // arrives: +Loading, -ModeSelection, +ClassicMusicSelection, -Loading.
  manager->LoadSceneAsync("ClassicMusicSelection", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return Loaded("ClassicMusicSelection") && !Loaded("Loading"); }));
  EXPECT_LT(IndexOf("+Loading"), IndexOf("-ModeSelection"));
  EXPECT_LT(IndexOf("-ModeSelection"), IndexOf("+ClassicMusicSelection"));
  EXPECT_LT(IndexOf("+ClassicMusicSelection"), IndexOf("-Loading"));
  EXPECT_TRUE(Loaded("Framework"));
  // Framework is still loaded but is not part of this count.
  EXPECT_EQ(manager->LoadedSceneCount(), 1u);
}

TEST_F(CustomSceneManagerTest, UnknownSceneThrowsAndLaterRequestsStillWork) {
  try {
    // The name is checked against the config inside the call, so the exception reaches the caller
    // at once and no frames are needed.
    manager->LoadSceneAsync("Nowhere", LoadSceneMode::Single);
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Scene not found in config: Nowhere");
  }
  // If the failed request had left the manager marked as loading, this one would be ignored like
  // the second of two requests.
  manager->LoadSceneAsync("Menu", LoadSceneMode::Single);
  EXPECT_TRUE(StepUntil([&] { return Loaded("Menu"); }));
}

TEST_F(CustomSceneManagerTest, WaitsForTheChartGeneratorThenGoesOn) {
  asyncManager.AddAsyncComponent(analyzer);
  manager->LoadSceneAsync("Menu", LoadSceneMode::Single);
  // Twenty frames are a third of a second, far below the waiting limit, so the change must still
  // be on hold and reporting progress.
  world.Step(20);
  EXPECT_FALSE(Loaded("Menu"));
  ASSERT_FALSE(progressTexts.empty());
  EXPECT_EQ(progressTexts.back(), "AnalyzingSong");
  analyzer.loaded = true;
  EXPECT_TRUE(StepUntil([&] { return Loaded("Menu"); }));
  // The analyzer is declared after asyncManager and is destroyed first, so it has to be taken out
  // while it still exists.
  asyncManager.RemoveAsyncComponent(analyzer);
}

TEST_F(CustomSceneManagerTest, AGeneratorThatNeverFinishesIsReportedAndTheScreenStays) {
  manager->LoadSceneAsync("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return Loaded("Menu") && !manager->IsSceneLoading(); }));
  asyncManager.AddAsyncComponent(analyzer);
  manager->LoadSceneAsync("ModeSelection", LoadSceneMode::Single);
  // A 30 second limit gives 30 * 60 = 1800 frames. The test looks at frame 1790, when the request
  // must still be waiting, and at frame 1810, when it must have been given up.
  const int limitFrames = static_cast<int>(CustomSceneManager::kStartUpWaitLimitSeconds * 60.0);
  world.Step(limitFrames - 10);
  EXPECT_FALSE(Loaded("ModeSelection"));
  EXPECT_TRUE(manager->IsSceneLoading());
  world.Step(20);
  EXPECT_TRUE(world.GetLog().HasCaptured(
      "LoadScene: ModeSelection not opened: still waiting after 30 s for "
      "AnalyzerBridge (25%)"));
  // Giving up also ends the loading state, and the old screen was never unloaded because the wait
  // comes before any scene change.
  EXPECT_FALSE(manager->IsSceneLoading());
  EXPECT_TRUE(Loaded("Menu"));
  EXPECT_FALSE(Loaded("ModeSelection"));
  asyncManager.RemoveAsyncComponent(analyzer);
}

TEST_F(CustomSceneManagerTest, ContentSceneLoadsDespiteAFailedDependency) {
  std::vector<std::string> loaded;
  const Subscription sceneLoadedWatch =
      manager->OnSceneLoaded().Subscribe([&](const std::string& name) { loaded.push_back(name); });
  // The dependency's failure is logged and does not stop the scene, which is reported as loaded
  // once, under its own name.
  manager->LoadSceneAsync("Store", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
  EXPECT_EQ(loaded, std::vector<std::string>{"Store"});
  EXPECT_TRUE(Loaded("Store"));
  EXPECT_TRUE(world.GetLog().HasCaptured("Error loading asset: missing.json"));
}

TEST_F(CustomSceneManagerTest, UndeliverableContentSceneReturnsToThePreviousScreen) {
  manager->LoadSceneAsync("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(StepUntil([&] { return Loaded("Menu") && !manager->IsSceneLoading(); }));
  manager->LoadSceneAsync("Broken", LoadSceneMode::Single);
  // Waits for the error before looking at the screens: right after the request Menu may still be
  // loaded, and a check for it would pass before anything had happened.
  ASSERT_TRUE(StepUntil(
      [&] { return world.GetLog().HasCaptured("Scene content could not be loaded: Broken"); }));
  EXPECT_TRUE(StepUntil(
      [&] { return Loaded("Menu") && !Loaded("Loading") && !manager->IsSceneLoading(); }));
  EXPECT_EQ(manager->CurrentScreen(), "Menu");
  // Shows that the recovery leaves no request open that would make the manager ignore new ones.
  manager->LoadSceneAsync("ModeSelection", LoadSceneMode::Single);
  EXPECT_TRUE(StepUntil([&] { return Loaded("ModeSelection"); }));
}

struct CloseAction {
  int closes = 0;
};

class PopupProbe : public Component {
 public:
  // Keeps the address of the injected object, so the test can tell the bound instance from a copy.
  // Until injection action is null.
  void Construct(CloseAction& close) { action = &close; }
  using Injections = di::Inject<&PopupProbe::Construct>;
  CloseAction* action = nullptr;
};

TEST(ContainerSceneLoaderTest, PopupSceneGetsItsBindingsAndIsHandedBack) {
  test::TempDir source, cache;
  test::WriteCatalogue(ContentCatalogue(), source.Path());
  CloseAction close;
  World world(std::make_unique<HeadlessPlatform>(60.0));
  world.GetLog().SetQuiet(true);
  // The scene brings its own SceneContext, through which the probe receives the bindings passed to
  // LoadSceneAsync.
  world.Scenes().RegisterScene("SocialPopup", [](Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
    scene.CreateGameObject("Probe").AddComponent<PopupProbe>();
  });
  AddressableSystem system(&world, source.Path().string(), cache.Path());
  system.LoadCatalogue();
  AddressableDownloader downloader(system);
  {
    // The inner scope ends the project context and the loader before the world, system and
    // downloader they refer to.
    di::ProjectContext project(world);
    project.Install();
    world.Scenes().CreateScene("Main");
    auto& processor = world.CreateGameObject("AsyncProcessor").AddComponent<AsyncProcessor>();
    ContainerSceneLoader loader;
    loader.Construct(&project, processor, downloader);
    EXPECT_THROW(
        loader.PrepareForLoadScene(LoadSceneMode::Additive, {}, LoadSceneRelationship::Sibling, {}),
        std::runtime_error);

    std::shared_ptr<CustomScene> popup;
    // The last argument adds bindings for this one load; here it offers the local close object,
    // which the probe asks for in Construct.
    loader.LoadSceneAsync(
        "SocialPopup", [&](std::shared_ptr<CustomScene> s) { popup = s; }, LoadSceneMode::Additive,
        [&](di::DiContainer& c) { c.BindInstance(close); });
    for (int i = 0; i < 20 && !world.Scenes().GetSceneByName("SocialPopup"); ++i) world.Step(1);
    ASSERT_NE(popup, nullptr);
    Scene* scene = world.Scenes().GetSceneByName("SocialPopup");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->FindObjectOfType<PopupProbe>()->action, &close);
    // The popup is unloaded through the handle given to the callback, and the scene is gone within
    // two frames.
    popup->Release();
    world.Step(2);
    EXPECT_EQ(world.Scenes().GetSceneByName("SocialPopup"), nullptr);
  }
}

}  // namespace
}  // namespace sqg
