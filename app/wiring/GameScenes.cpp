/*
 * Registers a builder function for each scene under its name; a builder receives an empty scene
 * and adds the objects and installers it needs. Registering builds nothing by itself. The
 * framework scene's context is marked as parent for scenes that come later, so it has to be loaded
 * before scenes that rely on its services. Splash and loading scenes are assembled here, while the
 * other builders mostly hand over to the screen's own Build function.
 */
#include "app/wiring/GameScenes.hpp"

#include "app/wiring/FrameworkSceneInstaller.hpp"
#include "app/wiring/VirelleInstaller.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/scenes/flow/LoadingController.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"
#include "framework/scenes/flow/ScreenInstallers.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/results/GameOverScene.hpp"
#include "gameplay/results/LevelWonScene.hpp"
#include "screens/loading/LoadingFirstTimeController.hpp"
#include "screens/loading/LoadingITTController.hpp"
#include "screens/loading/SplashController.hpp"
#include "screens/menu/GlobalScoresPopupScene.hpp"
#include "screens/menu/MenuScenes.hpp"
#include "screens/mode_selection/ModeSelectionScene.hpp"
#include "screens/rewards/OfflineEarningsPopup.hpp"
#include "screens/rewards/StoreScene.hpp"
#include "screens/social/InstagramLikePopup.hpp"
#include "screens/social/RatePopup.hpp"
#include "screens/social/SocialPopupScene.hpp"
#include "screens/song_list/ClassicMusicSelectionScene.hpp"
#include "services/consent/GdprController.hpp"

namespace sqg {

namespace {

// Gives a scene its own context with a single installer, created without arguments. The framework
// scene does this by hand, because it needs two installers, one of which takes a path.
template <class Installer>
void AddContext(Scene& scene) {
  scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>().AddInstaller<Installer>();
}

void BuildSplash(Scene& scene, double delay) {
  AddContext<SplashInstaller>(scene);
  GameObject& canvasObject = scene.CreateGameObject("SplashCanvas");
  ui::Widget& root =
      canvasObject.AddComponent<ui::CanvasComponent>("SplashCanvas").GetCanvas().Root();
  auto& background = root.AddChild<ui::Image>("Background");
  background.rect = ui::RectTransform::Stretch();
  background.look = ui::Image::Look::Plain;
  background.color = {18, 16, 34, 255};
  auto& title = root.AddChild<ui::Text>("Title", "sqguitar");
  title.rect = ui::RectTransform::At({0.5f, 0.45f}, {960.0f, 220.0f});
  title.fontSize = 140.0f;
  title.color = {255, 196, 64, 255};
  // Created before the splash controller, which receives its address. Both belong to objects of
  // the same scene.
  auto& gdpr = scene.CreateGameObject("GdprController").AddComponent<GdprController>();
  scene.CreateGameObject("Splash").AddComponent<SplashController>(delay, &gdpr);
}

// The loading scenes share this layout and differ in the controller. The caller passes a function
// that adds its controller type to a fresh object, after the widget has been built from the
// template.
void BuildLoading(Scene& scene, auto addController) {
  GameObject& widget = scene.CreateGameObject("LoadingPrefab");
  LoadingPrefabController::Template().Build(widget);
  addController(scene.CreateGameObject("LoadingController"));
}

}  // namespace

void GameScenes::Register(World& world, const Options& options) {
  auto& scenes = world.Scenes();
  // The delay is copied into the builder, as the configuration path is below. A builder may run
  // long after Register has returned, when the options reference might no longer be valid.
  scenes.RegisterScene(Consts::Scenes::SplashInner,
                       [delay = options.splashDelaySeconds](Scene& s) { BuildSplash(s, delay); });
  scenes.RegisterScene(Consts::Scenes::FrameworkScene, [config = options.configOverride](Scene& s) {
    auto& context = s.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
    // Makes this context the parent of those created afterwards, which lets later scenes resolve
    // the save data, session, music player and other services bound here.
    context.SetParentOfLaterScenes(true);
    // The save data made by this installer looks up the native bridge and analytics at the moment
    // of use, so they may be bound by the installer that follows.
    context.AddInstaller<FrameworkSceneInstaller>(config);
    context.AddInstaller<VirelleInstaller>();
  });
  scenes.RegisterScene(Consts::Scenes::LoadingFirstTime, [](Scene& s) {
    AddContext<LoadingFirstTimeInstaller>(s);
    BuildLoading(s, [](GameObject& go) { go.AddComponent<LoadingFirstTimeController>(); });
  });
  scenes.RegisterScene(Consts::Scenes::Loading, [](Scene& s) {
    AddContext<LoadingInstaller>(s);
    BuildLoading(s, [](GameObject& go) { go.AddComponent<LoadingController>(); });
  });
  scenes.RegisterScene(Consts::Scenes::LoadingITT, [](Scene& s) {
    AddContext<LoadingITTInstaller>(s);
    BuildLoading(s, [](GameObject& go) { go.AddComponent<LoadingITTController>(); });
  });
  // The two popups are built into the menu's own scene, after the menu, and are not registered
  // under names of their own.
  scenes.RegisterScene(Consts::Scenes::MainMenu, [](Scene& s) {
    MenuScenes::BuildMenu(s);
    OfflineEarningsPopup::Build(s);
    InstagramLikePopup::Build(s);
  });
  scenes.RegisterScene(Consts::Scenes::Settings, [](Scene& s) { MenuScenes::BuildSettings(s); });
  scenes.RegisterScene(Consts::Scenes::ModeSelection,
                       [](Scene& s) { ModeSelectionScene::Build(s); });
  // Passed directly, because this Build already accepts a scene as its only argument.
  scenes.RegisterScene(ClassicMusicSelectionScene::kName, ClassicMusicSelectionScene::Build);
  // This Build takes a second argument, the builder of the rating popup, so a lambda supplies it
  // and leaves the one-argument form that registration expects.
  scenes.RegisterScene(LevelWonScene::kName,
                       [](Scene& scene) { LevelWonScene::Build(scene, RatePopup::Build); });
  scenes.RegisterScene(GameOverScene::kName, GameOverScene::Build);
  scenes.RegisterScene(StoreScene::kName, StoreScene::Build);
  scenes.RegisterScene(SocialPopupScene::kName, SocialPopupScene::Build);
  scenes.RegisterScene(GlobalScoresPopupScene::kName, GlobalScoresPopupScene::Build);
}

}  // namespace sqg
