/*
 * Runs the game headless from its first scene and checks the screen flow, saved settings,
 * translations and the back key. Game wires the world and the project installers and steps frames
 * by hand; the fixture gives each test a data folder of its own, so saved values outlive a rebuilt
 * Game within the test. A test calls Start or ReachMenu first and then looks up components in the
 * loaded scenes. Waits count 60 frames as a second, except for the device search, which works on
 * another thread and is waited for by the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/wiring/GameScenes.hpp"
#include "app/wiring/ProjectInstaller.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/flow/ISceneChangeInterstitials.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "screens/menu/GraphicsSettingsController.hpp"
#include "screens/menu/MenuUIController.hpp"
#include "screens/menu/SettingsController.hpp"
#include "screens/menu/SkinChooser.hpp"
#include "screens/mode_selection/ModeSelectionUIController.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {
namespace {

// A start-up component that finishes when the test says so.
class LateComponent : public IAsyncComponent {
 public:
  bool IsLoaded() const override { return m_loaded; }
  std::string Name() const override { return "LateComponent"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& manager) override { manager.AddAsyncComponent(*this); }
  void Finish() {
    // The flag is set first, so a listener that asks IsLoaded() during the event already gets
    // true.
    m_loaded = true;
    m_onLoaded.Raise(*this);
  }

 private:
  bool m_loaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
};

// The game as the launcher starts it, headless, with consent answered.
class Game {
 public:
  // An empty lang forces no language, so the saved choice decides; a code given here wins over the
  // saved one.
  explicit Game(const std::filesystem::path& dataDir, const std::string& lang = "en")
      : paths(dataDir),
        world(MakePlatform(),
              LaunchExtras(std::map<std::string, std::string>{{"consent", "accept"}})),
        project(world) {
    // Capture starts before the installers run, so Logged() also finds the lines they write.
    // Setting SQG_TEST_LOG in the environment turns the quiet mode off.
    world.GetLog().StartCapture();
    world.GetLog().SetQuiet(std::getenv("SQG_TEST_LOG") == nullptr);
    project.Container().BindInstance(paths);
    project.Container().BindInstance(project);  // popup scenes load through it
    project.AddInstaller<ProjectInstaller>(ProjectSettings{lang, {}, dataDir});
    project.AddInstaller<ProjectSOInstaller>(ProjectInstaller::TracksFile(paths.ContentPath()));
    project.Install();
    GameScenes::Register(world, {0.2, {}});
    // The song list belongs to another screen set; a stand-in is enough here.
    if (!world.Scenes().IsRegistered("ClassicMusicSelection")) {
      world.Scenes().RegisterScene("ClassicMusicSelection", [](Scene&) {});
    }
  }

  // Only asks for the first scene; the Run methods step the frames in which it loads.
  void Start() { world.Scenes().LoadSceneAsync(GameScenes::kFirstScene); }
  // Steps until the scene is loaded; false after `seconds` of game time.
  bool RunUntilLoaded(const std::string& scene, double seconds = 20.0) {
    // The default of 20 seconds allows 1200 steps. The scene is looked up after the step, so even
    // one that is already loaded costs a frame.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world.Step(1);
      if (world.Scenes().GetSceneByName(scene) != nullptr) return true;
    }
    return false;
  }
  // For work done off the main thread (the device search): frames with a
  // little real time between them, up to `seconds` of wall-clock time.
  bool RunUntilLoadedRealtime(const std::string& scene, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      world.Step(1);
      if (world.Scenes().GetSceneByName(scene) != nullptr) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Back() {
    // Press and release get a frame each, so the game sees them apart and the next Back counts as
    // a new press.
    platform->PushEvent(KeyEvent{KeyCode::Escape, true});
    world.Step(1);
    platform->PushEvent(KeyEvent{KeyCode::Escape, false});
    world.Step(1);
  }
  bool Logged(const std::string& line) { return world.GetLog().HasCaptured(line); }
  // A service of the framework scene, which lives for the whole run.
  template <class T>
  T& Framework() {
    // Resolves from the scene's own container rather than the project's. It hands out a reference,
    // so a scene that is not loaded has to throw.
    Scene* scene = world.Scenes().GetSceneByName("FrameworkScene");
    if (scene == nullptr) throw std::runtime_error("FrameworkScene not loaded");
    return project.ContainerOf(*scene)->Resolve<T>();
  }
  template <class T>
  T& Find() {
    // The component goes away with its scene, so tests look it up again after a scene change
    // instead of keeping the reference.
    T* found = world.FindObjectOfType<T>();
    if (found == nullptr) throw std::runtime_error("component not found");
    return *found;
  }

  Paths paths;
  // Not owned: it points at the platform handed to world. It must stay declared before world,
  // because MakePlatform() fills it while world is being initialised; declared later, its null
  // initialiser would run afterwards and wipe the pointer.
  HeadlessPlatform* platform = nullptr;
  World world;
  // Built on world and declared after it, so it is destroyed while world still exists.
  di::ProjectContext project;

 private:
  std::unique_ptr<IPlatform> MakePlatform() {
    auto p = std::make_unique<HeadlessPlatform>(60.0);
    platform = p.get();
    return p;
  }
};

class StartupFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test runs that go on side by side out of each
    // other's folders.
    dataDir = std::filesystem::temp_directory_path() /
              ("sqg-flow-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, and a folder left by an earlier run would bring its old saves
    // along.
    std::filesystem::remove_all(dataDir);
    // The device search looks only in a music folder of the test's own.
    std::filesystem::create_directories(dataDir / "music");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Game is built.
    std::ofstream(dataDir / "native-bridge.json")
        << R"({"musicFolders": [")" << (dataDir / "music").string() << R"("]})";
    game = std::make_unique<Game>(dataDir);
  }
  void TearDown() override {
    // The game goes first, so that it is done with the folder before the folder is deleted.
    game.reset();
    std::filesystem::remove_all(dataDir);
  }
  // Start-up to the menu, the back key allowed.
  void ReachMenu() {
    game->Start();
    ASSERT_TRUE(game->RunUntilLoaded("Menu"));
    // 40 frames are about 0.67 seconds, longer than the half second in which the menu ignores the
    // back key.
    game->world.Step(40);
  }

  // The first widget of that name on a canvas of the scene.
  ui::Widget* Widget(const std::string& scene, const std::string& name) {
    // Null stands for a scene that is not loaded as well as for a name that no canvas has, so
    // callers assert on the result.
    Scene* loaded = game->world.Scenes().GetSceneByName(scene);
    if (loaded == nullptr) return nullptr;
    for (GameObject* root : loaded->GetRootGameObjects()) {
      for (auto* canvas : root->GetComponentsInChildren<ui::CanvasComponent>(true)) {
        if (ui::Widget* found = canvas->GetCanvas().Root().Find(name)) return found;
      }
    }
    return nullptr;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<Game> game;
};

TEST_F(StartupFlowTest, SplashConsentFrameworkAndFirstLoadingReachTheMenu) {
  game->Start();
  ASSERT_TRUE(game->RunUntilLoaded("Menu"));
  // Each line is looked for by itself, so the order in which they were logged is not checked.
  for (const char* line :
       {"SplashInstaller.InstallBindings", "LoadingFirstTimeController Co_LoadFramework",
        "FrameworkSceneInstaller.InstallBindings", "OnSceneLoaded: LoadingFirstTime - OK",
        "LoadingFirstTimeController Start", "LoadScene: Menu"}) {
    EXPECT_TRUE(game->Logged(line)) << line;
  }
  // Gives the start-up scenes a few more frames to unload after the menu has appeared.
  game->world.Step(10);
  EXPECT_EQ(game->world.Scenes().GetSceneByName("SplashInner"), nullptr);
  EXPECT_EQ(game->world.Scenes().GetSceneByName("LoadingFirstTime"), nullptr);
  EXPECT_NE(game->world.Scenes().GetSceneByName("FrameworkScene"), nullptr);
  // The scene flow's interstitials between screens are the ads service's.
  EXPECT_EQ(&game->Framework<ISceneChangeInterstitials>(),
            static_cast<ISceneChangeInterstitials*>(&game->Framework<IAdsImplementation>()));
}

TEST_F(StartupFlowTest, FirstLoadingWaitsForALateStartUpComponent) {
  LateComponent late;
  // Added before Start, so that the first loading finds it among the components it waits for.
  game->project.Container().Resolve<AsyncManager>().AddAsyncComponent(late);
  game->Start();
  // 25 seconds are 1500 frames, more than the 1200 in which the other tests reach the menu, so a
  // slow start is not mistaken for waiting.
  EXPECT_FALSE(game->RunUntilLoaded("Menu", 25.0));
  EXPECT_NE(game->world.Scenes().GetSceneByName("LoadingFirstTime"), nullptr);
  late.Finish();
  // 60 frames are enough now, because the late component was the one thing still being waited for.
  EXPECT_TRUE(game->RunUntilLoaded("Menu", 1.0));
  // The component lives on this stack frame while the manager lasts until TearDown, so it has to
  // be taken out here.
  game->project.Container().Resolve<AsyncManager>().RemoveAsyncComponent(late);
}

// The language chosen in Settings is used at once and at the next start;
// --lang still wins over it.
TEST_F(StartupFlowTest, LanguageChosenInSettingsIsUsedAtOnceAndAtTheNextStart) {
  // The fixture's game forces "en", which would hide the saved choice. It is destroyed before the
  // new one is made, as otherwise both would be alive on the same data folder for a while.
  game.reset();
  game = std::make_unique<Game>(dataDir, "");
  ReachMenu();
  game->Find<MenuUIController>().SceneFlowManager()->ChangeScene("Settings");
  ASSERT_TRUE(game->RunUntilLoaded("Settings", 2.0));
  game->world.Step(3);
  const std::string before = LocalizationManager::CurrentLanguage();
  game->Find<SettingsController>().btnLanguage_click();
  const auto& shipped = LocalizationManager::ShippedLanguages();
  const auto at = std::find(shipped.begin(), shipped.end(), before);
  // One click moves to the next shipped language and wraps round: from the last in the list, the
  // first is expected.
  const std::string next = std::next(at) == shipped.end() ? shipped.front() : *std::next(at);
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), next);
  // Two seconds in which the switch must not throw the player out of Settings; the title is read
  // afterwards, to see that a text already on screen has changed too.
  game->world.Step(120);
  ASSERT_NE(game->world.Scenes().GetSceneByName("Settings"), nullptr);
  auto* title = dynamic_cast<ui::Text*>(Widget("Settings", "Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetText(),
            game->Framework<ILocalizationManager>().GetLocalizedValue("Settings"));

  // A new Game on the same folder stands for the next start, so the language has to come from what
  // was saved there.
  game.reset();
  game = std::make_unique<Game>(dataDir, "");
  ReachMenu();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), next);
  game.reset();
  game = std::make_unique<Game>(dataDir, "ru");
  ReachMenu();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ru");
}

TEST_F(StartupFlowTest, MenuToSettingsSavesSwitchesAndSkinsAndBackKeyReturns) {
  ReachMenu();
  game->Find<MenuUIController>().btnSettings_Click();
  ASSERT_TRUE(game->RunUntilLoaded("Settings", 2.0));
  game->world.Step(2);
  auto& settings = game->Find<SettingsController>();
  auto& save = game->Framework<ISaveData>();
  // The switch reaches further than the saved flag: off also means no vSync and a target of 45
  // frames a second, and on brings vSync back.
  settings.OnEffectsChanged(false);
  EXPECT_FALSE(save.PlayerValues().effectsEnabled);
  EXPECT_EQ(GraphicsSettingsController::Current().vSyncCount, 0);
  EXPECT_EQ(GraphicsSettingsController::Current().targetFrameRate, 45);
  settings.OnEffectsChanged(true);
  EXPECT_EQ(GraphicsSettingsController::Current().vSyncCount, 1);

  auto& skins = game->Find<SkinChooser>();
  // The skins form a ring of four, 0 to 3: Left from 0 gives 3, and Right from 3 gives 0.
  skins.Left();
  EXPECT_EQ(save.PlayerValues().skynSelected, 3);
  skins.Right();
  EXPECT_EQ(save.PlayerValues().skynSelected, 0);

  game->Back();
  EXPECT_TRUE(game->RunUntilLoaded("Menu", 2.0));
}

TEST_F(StartupFlowTest, MenuToModeSelectionToClassicSongList) {
  ReachMenu();
  game->Find<MenuUIController>().btnPlay_Click();
  ASSERT_TRUE(game->RunUntilLoaded("ModeSelection", 2.0));
  game->world.Step(2);
  game->Find<ModeSelectionUIController>().btnClassic_clicked();
  ASSERT_TRUE(game->RunUntilLoaded("ClassicMusicSelection", 5.0));
  // The chosen mode is handed on through the session of the framework scene, which stays loaded
  // while the screens change.
  EXPECT_EQ(game->Framework<Session>().Data().gameType, GameTypes::Classic);
}

TEST_F(StartupFlowTest, LocalModeSearchesOnceBehindTheLoadingPanel) {
  ReachMenu();
  game->Find<MenuUIController>().btnPlay_Click();
  ASSERT_TRUE(game->RunUntilLoaded("ModeSelection", 2.0));
  game->world.Step(2);
  auto& mode = game->Find<ModeSelectionUIController>();
  mode.btn_Local_clicked();
  // The panel must be up within these three frames, before the song list replaces the screen.
  game->world.Step(3);
  EXPECT_TRUE(mode.IsLoadingPanelShown());
  // The panel follows the search: its percentage is the search's progress.
  auto* progress = dynamic_cast<ui::Text*>(Widget("ModeSelection", "SearchProgress"));
  ASSERT_NE(progress, nullptr);
  // The percentage is cut, not rounded: a progress of 0.427 has to read "42%".
  EXPECT_EQ(progress->GetText(),
            std::to_string(static_cast<int>(mode.ShownSearchProgress() * 100.0F)) + "%");
  // Unpaused stepping could use up its frames before the search thread is done, so this wait goes
  // by real time.
  ASSERT_TRUE(game->RunUntilLoadedRealtime("ClassicMusicSelection", 20.0));
  EXPECT_EQ(game->Framework<Session>().Data().gameType, GameTypes::Local);
  EXPECT_TRUE(game->Framework<ISaveData>().PlayerValues().localListInnited);
}

TEST_F(StartupFlowTest, MenuBackKeyOpensTheExitPopupOnlyAfterHalfASecond) {
  // ReachMenu is not used here, because its 40 frames would already carry the test past the half
  // second.
  game->Start();
  ASSERT_TRUE(game->RunUntilLoaded("Menu"));
  game->world.Step(1);
  auto& menu = game->Find<MenuUIController>();
  game->Back();
  // The popup is in the scene but still hidden, so the lookup is made with true to find it anyway.
  auto* exitPopup = game->world.FindObjectOfType<PopupController>(true);
  ASSERT_NE(exitPopup, nullptr);
  EXPECT_FALSE(exitPopup->IsVisible());
  // These 40 frames and the three before them pass the 30 that make up half a second.
  game->world.Step(40);
  EXPECT_TRUE(menu.IsBackKeyEnabled());
  game->Back();
  EXPECT_TRUE(exitPopup->IsVisible());
  // A second back closes the popup (its own rule) and does not reopen it.
  game->Back();
  EXPECT_FALSE(exitPopup->IsVisible());
  EXPECT_NE(game->world.Scenes().GetSceneByName("Menu"), nullptr);
}

TEST_F(StartupFlowTest, ModeSelectionBackKeyIsIgnoredWhileTheExplanationShows) {
  ReachMenu();
  game->Find<MenuUIController>().btnPlay_Click();
  ASSERT_TRUE(game->RunUntilLoaded("ModeSelection", 2.0));
  // Gets past any delay of the back key, so that only the explanation can be what stops it below.
  game->world.Step(40);
  auto& mode = game->Find<ModeSelectionUIController>();
  // A refused permission is what brings the explanation up.
  mode.OnPermisionRejected("read");
  game->world.Step(1);
  auto* explanation = game->world.FindObjectOfType<PopupController>();
  ASSERT_NE(explanation, nullptr);
  EXPECT_TRUE(explanation->IsVisible());
  explanation->BlockBackButton = true;  // keep it up while the key is pressed
  game->Back();
  // Leaves time for a scene change that must not come.
  game->world.Step(5);
  EXPECT_NE(game->world.Scenes().GetSceneByName("ModeSelection"), nullptr);
  // With the explanation gone the same key leaves the screen, which shows that nothing else was
  // holding it back.
  explanation->Hide();
  game->Back();
  EXPECT_TRUE(game->RunUntilLoaded("Menu", 2.0));
}

// Every screen the back key leaves has an on-screen way back for mouse-only players.
TEST_F(StartupFlowTest, OnScreenBackButtonsLeaveLikeTheBackKey) {
  ReachMenu();
  for (const std::string screen : {"ModeSelection", "Settings"}) {
    // Asked for directly instead of through the menu's buttons, so both screens go through the
    // same steps.
    game->Find<MenuUIController>().SceneFlowManager()->ChangeScene(screen);
    ASSERT_TRUE(game->RunUntilLoaded(screen, 2.0)) << screen;
    game->world.Step(3);
    // The cast also gives null when the widget is no button, so the assertion below covers a
    // missing and a wrong widget alike.
    auto* back = dynamic_cast<ui::Button*>(Widget(screen, "Back"));
    ASSERT_NE(back, nullptr) << screen;
    // The click goes straight to the button, past the event system, so it needs no position on
    // screen.
    back->OnPointerClick(ui::PointerEventData{});
    EXPECT_TRUE(game->RunUntilLoaded("Menu", 2.0)) << screen;
    // Lets the menu settle, since the next round looks up its controller again.
    game->world.Step(3);
  }
}

// Every label of the menu screens, in every language: a real text (not the
// key, not the English one where the language has its own) at a size that
// stays readable at 540×960 once shrunk to fit; a button's a size larger.
TEST_F(StartupFlowTest, EveryScreenLabelIsTranslatedAndReadableInEveryLanguage) {
  constexpr float kMinFontSize = 30.0f;        // canvas units: 15 px at 540×960
  constexpr float kMinButtonFontSize = 40.0f;  // 20 px
  // The texts of the "en" round by key. A language is compared only if its round comes after that
  // one, so the order of the shipped list matters.
  std::map<std::string, std::string> english;
  for (const auto& code : LocalizationManager::ShippedLanguages()) {
    game.reset();
    // No save of the previous language may carry over. The settings file from SetUp goes too,
    // which does no harm here because no round presses the local mode button that starts the
    // search.
    std::filesystem::remove_all(dataDir);
    game = std::make_unique<Game>(dataDir, code);
    ReachMenu();
    for (const std::string screen : {"Menu", "Settings", "ModeSelection"}) {
      if (screen != "Menu") {
        game->Find<MenuUIController>().SceneFlowManager()->ChangeScene(screen);
        ASSERT_TRUE(game->RunUntilLoaded(screen, 2.0)) << screen;
        game->world.Step(3);
      }
      Scene* scene = game->world.Scenes().GetSceneByName(screen);
      ASSERT_NE(scene, nullptr);
      // Panels shown later take their texts when they first show.
      for (GameObject* root : scene->GetRootGameObjects()) {
        for (auto* panel : root->GetComponentsInChildren<PopupController>(true)) panel->Show();
      }
      // The texts have to be set and shrunk to fit before their sizes are read.
      game->world.Step(2);
      for (GameObject* root : scene->GetRootGameObjects()) {
        for (auto* label : root->GetComponentsInChildren<LocalizedText>(true)) {
          const ui::Text* text = label->Text();
          ASSERT_NE(text, nullptr);
          const std::string where = code + " " + screen + " " + label->key;
          EXPECT_FALSE(text->GetText().empty()) << where;
          EXPECT_GE(text->fontSize, kMinFontSize) << where << ": " << text->GetText();
          // A button's label is a direct child of the button, so the parent tells which of the two
          // limits applies.
          if (dynamic_cast<const ui::Button*>(text->Parent()) != nullptr) {
            EXPECT_GE(text->fontSize, kMinButtonFontSize) << where << ": " << text->GetText();
          }
          if (code == "en") {
            english[label->key] = text->GetText();
          } else if (english.contains(label->key) && label->key != "Ok" && label->key != "No" &&
                     label->key != "Vibration" && label->key != "Score") {
            // Words some languages share with English are allowed above.
            EXPECT_NE(text->GetText(), english[label->key]) << where << " is still English";
          }
        }
      }
      if (screen != "Menu") {
        // Looked up by the common base class, so one line serves both screens whatever their
        // controllers are.
        game->Find<BaseComponent>().SceneFlowManager()->ChangeScene("Menu");
        ASSERT_TRUE(game->RunUntilLoaded("Menu", 2.0));
        game->world.Step(3);
      }
    }
  }
}

}  // namespace
}  // namespace sqg
