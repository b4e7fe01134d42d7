/*
 * Runs the game without a window, brings it to a named screen, draws that screen and reports its
 * texts and pressable widgets. A Tour owns the world, the project container and a temporary data
 * folder; its Visit steps frames until the wanted screen is there, and Draw compares draw counts
 * before and after to tell which texts were really shown. The tour remembers the current screen,
 * so one tour can visit several in turn. Consent and LoadingFirstTime are only waited for, never
 * changed to, so they have to be visited before later screens. Render does a single screen with a
 * tour of its own.
 */
#include "app/wiring/ScreenShots.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/wiring/GameScenes.hpp"
#include "app/wiring/ProjectInstaller.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/render/IDrawable.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/localization/LocalizedText.hpp"
#include "framework/scenes/ContainerSceneLoader.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlaySceneOffers.hpp"
#include "screens/menu/OpenGlobalScoresPopupScene.hpp"
#include "screens/social/OpenSocialPopupScene.hpp"
#include "screens/social/RatePopupController.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"
#include "songs/native/InGameFileBrowser.hpp"

namespace sqg {

namespace {

// Buttons and lists are what a player presses or drags.
bool IsPressable(ui::Widget& widget) {
  // A disabled button returns false here and never reaches the list test.
  if (auto* button = dynamic_cast<ui::Button*>(&widget); button != nullptr)
    return button->interactable;
  return dynamic_cast<ui::ScrollView*>(&widget) != nullptr;
}

// Waits are counted in frames at the rate also given to the headless platform: kFps * 20 is 1200
// steps, or 20 seconds of game time, however fast the machine runs them.
constexpr int kFps = 60;
constexpr int kStartUpFrames = kFps * 20;
constexpr int kSceneFrames = kFps * 5;
// Long enough for the results screen's stars and count-ups to settle.
constexpr int kResultsFrames = kFps * 6;

// A data folder of its own, removed afterwards: pictures never touch the
// player's save.
struct ScratchFolder {
  // The process id keeps two runs apart and the counter two tours of one run, as in
  // "sqg-shot-4242-1" and "sqg-shot-4242-2".
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("sqg-shot-" + std::to_string(::getpid()) + "-" + std::to_string(Next()));
  // Process ids are reused, so a folder left by an earlier run is cleared first. The folder itself
  // is not created here.
  ScratchFolder() { std::filesystem::remove_all(path); }
  ~ScratchFolder() {
    // A destructor must not throw, so a failed removal is ignored and the folder stays behind.
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  static int Next() {
    static int count = 0;
    return ++count;
  }
};

LaunchExtras ExtrasFor(bool showConsent) {
  if (showConsent) return LaunchExtras(std::map<std::string, std::string>{{"consent", "ask"}});
  return LaunchExtras(std::map<std::string, std::string>{{"consent", "accept"}});
}

// The games services' lists, opened from the global scores popup.
constexpr const char* kAchievements = "Achievements";
constexpr const char* kLeaderboard = "Leaderboard";
bool IsGamesServicesList(const std::string& scene) {
  return scene == kAchievements || scene == kLeaderboard;
}

// RatePopup is left out on purpose of the flow: it is part of the results scene, so ClosePopups
// has nothing to unload for it.
bool IsPopupScene(const std::string& scene) {
  return scene == Consts::Scenes::SocialPopup || scene == Consts::Scenes::GlobalScoresPopup ||
         IsGamesServicesList(scene);
}

// The play screen and the offers it makes while a song plays.
constexpr const char* kDoubleCoinsPopup = "DoubleCoinsPopup";
// Opened over the local songs rather than during play, so IsPlayScene does not include it.
constexpr const char* kFileChooser = "FileChooser";
constexpr const char* kContinuePopup = "ContinuePopup";
bool IsPlayScene(const std::string& scene) {
  return scene == Consts::Scenes::GameScene || scene == kDoubleCoinsPopup ||
         scene == kContinuePopup;
}

// Notes every third of a second that nobody plays: the HUD counts misses and
// the life meter empties within seconds, which brings the continue offer.
std::shared_ptr<TrackLevelVersion> UnplayedChart() {
  // Sixty notes from 1.0 s to 1.0 + 0.3 * 59 = 18.7 s, on strings 0, 1, 2 in turn. The ids start
  // at 1, so the 0 in the link fields matches none of them.
  nlohmann::json notes = nlohmann::json::array();
  for (int i = 0; i < 60; ++i) {
    notes.push_back({{"id", i + 1},
                     {"stringPos", i % 3},
                     {"time", 1.0 + 0.3 * i},
                     {"type", "NoteNormal"},
                     {"duration", 0.0},
                     {"attribute", "None"},
                     {"noteIdTo", 0},
                     {"noteParentId", 0}});
  }
  const nlohmann::json chart{{"versionName", "EasyDifficulty"}, {"notes", notes}};
  return std::make_shared<TrackLevelVersion>(ChartLoader().Parse(chart.dump()));
}

// Screens reached by a scene change from the menu, with the session prepared
// first where the screen shows a play's outcome.
enum class Outcome { None, Won, Lost };

using WidgetVisitor = std::function<void(ui::Widget&, const std::string& path, bool scrolled)>;

// Visits a parent before its children and builds paths such as "Root/Panel/Title". An inactive
// widget ends the walk for its whole subtree, so hidden panels contribute nothing.
void WalkWidgets(ui::Widget& widget, const std::string& path, bool scrolled,
                 const WidgetVisitor& visit) {
  if (!widget.IsActiveSelf()) return;
  const std::string here = path.empty() ? widget.name : path + "/" + widget.name;
  visit(widget, here, scrolled);
  // The flag is set for the descendants of a scroll view, not for the view itself, and stays set
  // all the way down.
  const bool clips = scrolled || dynamic_cast<ui::ScrollView*>(&widget) != nullptr;
  for (const auto& child : widget.Children()) WalkWidgets(*child, here, clips, visit);
}

// Position is scaled and shifted, size only scaled: with scale 0.5 and offset (100, 0), the
// rectangle (20, 40, 200, 80) becomes (110, 20, 100, 40).
render::RectF ToScreen(const ui::Canvas& canvas, render::RectF r) {
  const float s = canvas.Scale();
  return {canvas.Offset().x + r.x * s, canvas.Offset().y + r.y * s, r.w * s, r.h * s};
}

}  // namespace

struct ScreenShots::Tour::State {
  explicit State(bool showConsent)
      : world(std::make_unique<HeadlessPlatform>(static_cast<double>(kFps)),
              ExtrasFor(showConsent)),
        project(world) {}

  // The order of these members matters, as they are built downwards and destroyed upwards. The
  // paths need the scratch folder and the project needs the world. On the way out the browser goes
  // first, while the world, drawables and events it was given still exist, and the folder is
  // removed last, when the services that write to it are gone.
  ScratchFolder scratch;
  Paths paths{scratch.path};
  render::DrawRegistry drawables;
  ui::EventSystem events;
  World world;
  di::ProjectContext project;
  Actions::Buttons::OpenSocialPopupScene socialPopup;
  Actions::Buttons::OpenGlobalScoresPopupScene scoresPopup;
  std::string current;
  std::unique_ptr<InGameFileBrowser> browser;

  // Steps before it looks, so even a loaded scene costs one frame. On failure the world has still
  // advanced by the full number of frames.
  bool RunUntilLoaded(const std::string& scene, int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Step(1);
      if (world.Scenes().GetSceneByName(scene) != nullptr) return true;
    }
    return false;
  }
  // Looked up at each call, so no pointer is held across a scene change.
  SceneFlowManager& Flow() {
    auto* component = world.FindObjectOfType<BaseComponent>();
    if (component == nullptr || component->SceneFlowManager() == nullptr)
      throw std::runtime_error("no scene flow");
    return *component->SceneFlowManager();
  }
  // A service of the run-long framework scene.
  template <class T>
  T* FrameworkService() {
    // Gives null when the scene, its context, its container or the binding is missing; callers
    // have to check.
    Scene* framework = world.Scenes().GetSceneByName(Consts::Scenes::FrameworkScene);
    auto* context =
        framework != nullptr ? framework->FindObjectOfType<di::SceneContext>() : nullptr;
    return context != nullptr && context->Container() != nullptr
               ? context->Container()->TryResolve<T>()
               : nullptr;
  }
  void ChangeScene(const std::string& scene) {
    Flow().ChangeScene(scene);
    if (!RunUntilLoaded(scene, kSceneFrames)) throw std::runtime_error(scene + " not reached");
  }
  void ClosePopups() {
    // Unloads both popups without asking which one is open, then gives the world two frames.
    socialPopup.UnloadScene();
    scoresPopup.UnloadScene();
    world.Step(2);
  }
  void PrepareSession(Outcome outcome, GameTypes type) {
    auto* session = world.FindObjectOfType<Session>();
    if (session == nullptr) throw std::runtime_error("no session");
    SessionData& data = session->Data();
    data.gameType = type;
    // Without an outcome only the game type changes; the track and scores already in the session
    // stay.
    if (outcome == Outcome::None) return;
    PlaylistTrackData* track = nullptr;
    if (auto* playlist = FrameworkService<PlaylistManager>()) {
      const auto list = playlist->GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn);
      if (!list.empty()) track = list.front();
    }
    // An aliasing shared_ptr with an empty owner points to the track but never deletes it. The
    // track must therefore outlive its use in the session. With an empty playlist the earlier
    // selection is kept.
    if (track != nullptr)
      data.trackSelected = std::shared_ptr<PlaylistTrackData>(std::shared_ptr<void>{}, track);
    // A good play of a built-in song: most notes perfect, a few misses.
    const bool won = outcome == Outcome::Won;
    data.songWinScore = won ? 48250 : 0;
    data.songWinStars = won ? 2 : 0;
    data.songWinCoins = won ? 40 : 0;
    data.Hitrate = won ? 91.0f : 38.0f;
    data.MaxCombo = won ? 112 : 17;
    data.ComboStats = won ? std::vector<int>{164, 31, 6, 12} : std::vector<int>{40, 12, 9, 31};
    // Their timings: two spreads added, centred a little late.
    data.hitOffsets.clear();
    // The 201 values match 164 + 31 + 6 in the combo figures above. The terms span -30..30 and
    // -11..11, and the added 6 shifts the sum to -35..47, or -0.035 to 0.047 after the division; i
    // = 0 gives -0.035 and i = 1 gives 0.015. No random numbers are used, so each run yields the
    // same picture. For a lost play the loop never runs and the list stays empty.
    for (int i = 0; won && i < 201; ++i) {
      data.hitOffsets.push_back(static_cast<float>((i * 37) % 61 - 30 + (i * 13) % 23 - 11 + 6) /
                                1000.0f);
    }
  }
  // Leaves the current screen's overlays first, then goes to the new one. The early returns each
  // set the current screen themselves.
  void Visit(const std::string& scene) {
    // Needs a tour built with showConsent. The 180 frames are a plain wait; if no form came up, it
    // is the press on BtnAccept in the next visit that throws.
    if (scene == "Consent") {
      // The form comes up once the splash's delay has passed.
      for (int i = 0; i < kFps * 3; ++i) world.Step(1);
      current = scene;
      return;
    }
    if (current == "Consent") Press("BtnAccept");
    // Closing a list leads back to the scores popup it was opened from, so that becomes the
    // current screen and is closed in its turn further down.
    if (IsGamesServicesList(current)) {
      Press("GsClose");
      current = Consts::Scenes::GlobalScoresPopup;
    }
    // Goes through the scores popup, whose button has the same name as the list. From Achievements
    // to Leaderboard the steps are: close the list, close and reopen the popup, press
    // "Leaderboard".
    if (IsGamesServicesList(scene)) {
      Visit(Consts::Scenes::GlobalScoresPopup);
      Press(scene);
      for (int i = 0; i < kFps / 2; ++i) world.Step(1);
      current = scene;
      return;
    }
    // The chooser is no scene, so a scene change would not remove it; it is dropped here, before
    // any other screen is prepared.
    if (browser != nullptr) {
      browser.reset();
      world.Step(2);
    }
    if (scene == kFileChooser) {
      if (current != "LocalMusicSelection") Visit("LocalMusicSelection");
      OpenFileChooser();
      current = scene;
      return;
    }
    if (IsPlayScene(scene)) {
      VisitPlay(scene);
      current = scene;
      return;
    }
    if (scene == Consts::Scenes::LoadingFirstTime) {
      // This scene belongs to the start-up flow: once the flow has moved past it, the wait runs
      // out and throws.
      if (!RunUntilLoaded(scene, kStartUpFrames))
        throw std::runtime_error("LoadingFirstTime not reached");
      current = scene;
      return;
    }
    // On the first visit this waits out the start-up flow. Later another scene may have taken the
    // menu's place; the wait then uses all its 1200 frames, and the absence is no error because a
    // current screen is set.
    if (!RunUntilLoaded(Consts::Scenes::MainMenu, kStartUpFrames) &&
        world.Scenes().GetSceneByName(Consts::Scenes::MainMenu) == nullptr && current.empty()) {
      throw std::runtime_error("Menu not reached");
    }
    if (IsPopupScene(current)) ClosePopups();
    world.Step(2);
    if (scene == Consts::Scenes::SocialPopup || scene == Consts::Scenes::GlobalScoresPopup) {
      // Popups are opened over the menu, so the tour returns there first if another scene replaced
      // it.
      if (world.Scenes().GetSceneByName(Consts::Scenes::MainMenu) == nullptr)
        ChangeScene(Consts::Scenes::MainMenu);
      auto& loader = project.Container().Resolve<ContainerSceneLoader>();
      if (scene == Consts::Scenes::SocialPopup) {
        socialPopup.Execute(loader);
      } else {
        scoresPopup.Execute(loader);
      }
      if (!RunUntilLoaded(scene, kSceneFrames)) throw std::runtime_error(scene + " not reached");
    } else if (scene == Consts::Scenes::LevelWon || scene == "RatePopup") {
      // RatePopup shares this path: it is opened over the won results after their 360 frames have
      // run.
      PrepareSession(Outcome::Won, GameTypes::Classic);
      ChangeScene(Consts::Scenes::LevelWon);
      for (int i = 0; i < kResultsFrames; ++i) world.Step(1);
      if (scene == "RatePopup") ShowRatePopup();
    } else if (scene == Consts::Scenes::GameOver) {
      PrepareSession(Outcome::Lost, GameTypes::Classic);
      ChangeScene(scene);
    } else if (scene == "LocalMusicSelection") {
      // LocalMusicSelection is not a scene of its own but the classic selection with the Local
      // game type, which has to be set before the scene starts.
      PrepareSession(Outcome::None, GameTypes::Local);
      ChangeScene(Consts::Scenes::ClassicMusicSelection);
    } else if (scene == Consts::Scenes::ClassicMusicSelection) {
      PrepareSession(Outcome::None, GameTypes::Classic);
      ChangeScene(scene);
    } else if (scene != Consts::Scenes::MainMenu ||
               world.Scenes().GetSceneByName(Consts::Scenes::MainMenu) == nullptr) {
      // Plain scenes such as Settings and Store arrive here, and the menu only when it is not
      // loaded already.
      ChangeScene(scene);
    }
    // Texts are localized when their components start; lists fill in a few frames.
    for (int i = 0; i < kFps / 2; ++i) world.Step(1);
    current = scene;
  }
  // The play screen a few seconds into a song; the coin-doubling offer after
  // a press on its button; the continue offer once the life meter is empty.
  // Visited in that order, one song serves all three.
  void VisitPlay(const std::string& scene) {
    // When a play screen is already current, the whole set-up is skipped and the running song goes
    // on.
    if (!IsPlayScene(current)) {
      if (!RunUntilLoaded(Consts::Scenes::MainMenu, kStartUpFrames) && current.empty()) {
        throw std::runtime_error("Menu not reached");
      }
      if (IsPopupScene(current)) ClosePopups();
      PrepareSession(Outcome::None, GameTypes::Classic);
      SessionData& data = world.FindObjectOfType<Session>()->Data();
      if (auto* playlist = FrameworkService<PlaylistManager>()) {
        const auto list = playlist->GetPlaylist(PlaylistManager::PlaylistFilter::BuiltIn);
        if (!list.empty())
          data.trackSelected =
              std::shared_ptr<PlaylistTrackData>(std::shared_ptr<void>{}, list.front());
      }
      // Chart and clip must be in the session before the scene change below, as the play screen
      // starts from them. The clip has 320000 silent samples, 40 seconds at 8000 a second, and so
      // outlasts the last note at 18.7 s.
      data.trackLevelVersion = UnplayedChart();
      data.clipSongSelected =
          std::make_shared<AudioClip>("silence", 8000, 1, std::vector<std::int16_t>(8000 * 40, 0));
      ChangeScene(Consts::Scenes::GameScene);
      // Past the count-in, with a few notes gone by.
      auto* host = world.FindObjectOfType<GameSceneHost>();
      if (host == nullptr) throw std::runtime_error("the play screen did not load");
      // IsBuilt is tested first, so the scene is not touched before it exists. Past 1.6 s the
      // notes at 1.0, 1.3 and 1.6 have gone by.
      auto playing = [host] {
        return host->IsBuilt() &&
               host->Scene().Engine().ActualState() == GameEngine::GameState::PLAYING &&
               host->Scene().GetMusicPlayer().time() > 1.6;
      };
      // Gives up after 1200 frames; the repeated test below tells a started song from a wait that
      // ran out.
      for (int i = 0; i < kFps * 20 && !playing(); ++i) world.Step(1);
      if (!playing()) throw std::runtime_error("the song did not start");
    }
    if (scene == kDoubleCoinsPopup) {
      Press("X2");
      for (int i = 0; i < kFps / 2; ++i) world.Step(1);
    } else if (scene == kContinuePopup) {
      // The coin offer is dismissed first so that the song can go on towards the continue offer.
      if (current == kDoubleCoinsPopup) Press("Cancel");
      auto* offer = world.FindObjectOfType<ContinuePopupVideoAdController>(true);
      if (offer == nullptr) throw std::runtime_error("the play screen has no continue offer");
      // Nobody plays, so the meter drains by itself; the limit is 3600 frames. An offer that is
      // already counting passes at once.
      for (int i = 0; i < kFps * 60 && !offer->IsCounting(); ++i) world.Step(1);
      if (!offer->IsCounting()) throw std::runtime_error("the continue offer did not come");
      for (int i = 0; i < kFps / 2; ++i) world.Step(1);
    }
  }
  // The in-game file chooser over the local songs, in a folder of a few
  // albums and songs (one with a long name).
  void OpenFileChooser() {
    // Lies inside the scratch folder and is removed with it. Creating the subfolders also creates
    // Music, so they have to come before the files.
    const std::filesystem::path music = scratch.path / "Music";
    for (const char* folder : {"Albums", "Live sessions"})
      std::filesystem::create_directories(music / folder);
    for (const char* file :
         {"Evening Drive.mp3", "Sunrise.mp3",
          "Three Strings and a Very Long Name, Recorded Live at the Harbour.mp3"}) {
      // Three bytes each: the files are there to be listed, not played. Each stream closes at the
      // end of its statement, before the browser opens the folder.
      std::ofstream(music / file) << "ID3";
    }
    browser = std::make_unique<InGameFileBrowser>(world, &drawables, &events);
    if (auto* localization = project.Container().TryResolve<ILocalizationManager>()) {
      browser->SetLocalize([localization](const std::string& key, const std::string& fallback) {
        return localization->GetLocalizedValue(key, fallback);
      });
    }
    // The chosen file is ignored, since only the look of the chooser matters here.
    browser->Open(music, [](const std::filesystem::path&) {});
    for (int i = 0; i < kFps / 2; ++i) world.Step(1);
  }
  // Presses and releases the first live button of that name, as a finger would.
  void Press(const std::string& name) {
    for (ui::Canvas* canvas : events.Canvases()) {
      // The press point comes from the widget's rectangle, so the layout has to be current first.
      canvas->Layout();
      // An inactive match does not end the search; the next canvas is tried.
      if (ui::Widget* widget = canvas->Root().Find(name);
          widget != nullptr && widget->IsActiveInHierarchy()) {
        const render::RectF r = widget->WorldRect();
        // The centre of a widget at (10, 20) sized 100 by 40 is (60, 40), which is then converted
        // to screen coordinates for the event system.
        const render::Vec2 centre = canvas->CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        events.PointerDown(0, centre);
        // Down and up fall in separate frames, so the game runs once with the button held.
        world.Step(1);
        events.PointerUp(0, centre);
        world.Step(1);
        return;
      }
    }
    throw std::runtime_error("no button " + name + " on screen");
  }
  void ShowRatePopup() {
    auto* rate = world.FindObjectOfType<RatePopupController>(true);
    if (rate == nullptr) throw std::runtime_error("the results screen has no rate popup");
    // The popup comes up every few results; asking again counts towards it.
    for (int i = 0; i < 10 && !rate->GetGameObject().ActiveInHierarchy(); ++i) rate->Show();
    if (!rate->GetGameObject().ActiveInHierarchy())
      throw std::runtime_error("the rate popup did not open");
  }
};

const std::vector<std::string>& ScreenShots::Screens() {
  // The order suits one tour through all of them: start-up screens first, and the three play
  // screens last and in the order that lets them share a song. A name added here passes Handles at
  // once; without a branch of its own in State::Visit it is treated as a plain scene to change to.
  static const std::vector<std::string> screens{"Consent",
                                                "LoadingFirstTime",
                                                "Menu",
                                                "Settings",
                                                "ModeSelection",
                                                "ClassicMusicSelection",
                                                "LocalMusicSelection",
                                                kFileChooser,
                                                "LevelWon",
                                                "RatePopup",
                                                "GameOver",
                                                "Store",
                                                "SocialPopup",
                                                "GlobalScoresPopup",
                                                kAchievements,
                                                kLeaderboard,
                                                Consts::Scenes::GameScene,
                                                kDoubleCoinsPopup,
                                                kContinuePopup};
  return screens;
}

bool ScreenShots::Handles(const std::string& scene) {
  return std::find(Screens().begin(), Screens().end(), scene) != Screens().end();
}

ScreenContents ScreenShots::Read(World& world, ui::EventSystem& events, const std::string& scene,
                                 const DrawCounts& before) {
  // Maps each text to its localization key, so a label can be traced to its entry. Texts without a
  // LocalizedText are not in the map and get an empty key.
  std::unordered_map<const ui::Text*, std::string> keys;
  for (auto* localized : world.FindObjectsOfType<LocalizedText>(true)) {
    if (localized->Text() != nullptr) keys[localized->Text()] = localized->key;
  }
  ScreenContents contents;
  contents.scene = scene;
  for (ui::Canvas* canvas : events.Canvases()) {
    if (!canvas->enabled) continue;
    WalkWidgets(
        canvas->Root(), "", false, [&](ui::Widget& widget, const std::string& path, bool scrolled) {
          if (widget.name == "BannerStrip") {
            contents.hasBanner = true;
            contents.banner = ToScreen(*canvas, widget.WorldRect());
          }
          if (auto* text = dynamic_cast<ui::Text*>(&widget)) {
            const auto& drawn = text->LastDrawn();
            // A text counts as shown when its draw count changed: 4 before and 5 now is shown, 4
            // and 4 is not. One missing from the earlier counts, because it was inactive or did
            // not exist, is shown if it was drawn at all.
            const auto was = before.find(text);
            const bool drawnNow =
                was == before.end() ? drawn.drawCount > 0 : drawn.drawCount != was->second;
            // Nearly transparent text is left out as well, since nobody could read it.
            if (!drawnNow || drawn.alpha < 0.05f) return;
            ScreenContents::Label label;
            label.text = text->GetText();
            if (const auto key = keys.find(text); key != keys.end()) label.key = key->second;
            label.widget = path;
            label.box = drawn.box;
            label.size = drawn.size;
            constexpr float kSlack = 1.0f;  // rounding of glyph advances
            // Both directions must fit: in a box 200 wide, a text 200.6 wide passes and one 201.5
            // wide does not.
            label.fits =
                drawn.size.x <= drawn.box.w + kSlack && drawn.size.y <= drawn.box.h + kSlack;
            label.scrolled = scrolled;
            contents.labels.push_back(std::move(label));
          } else if (scrolled) {
            // Buttons inside a list are not reported, though texts there are, marked as scrolled.
            // The list itself is reported by the branch below unless it lies in another list.
            return;
          } else if (IsPressable(widget)) {
            contents.buttons.push_back({path, ToScreen(*canvas, widget.WorldRect())});
          }
        });
  }
  return contents;
}
// Take this before drawing and use it before the next frame: the keys are raw widget pointers,
// valid only while those widgets live.
ScreenShots::DrawCounts ScreenShots::Counts(ui::EventSystem& events) {
  DrawCounts counts;
  for (ui::Canvas* canvas : events.Canvases()) {
    WalkWidgets(canvas->Root(), "", false, [&](ui::Widget& widget, const std::string&, bool) {
      if (auto* text = dynamic_cast<ui::Text*>(&widget)) counts[text] = text->LastDrawn().drawCount;
    });
  }
  return counts;
}

ScreenShots::Tour::Tour(const std::string& lang, bool showConsent)
    : m_state(std::make_unique<State>(showConsent)) {
  State& s = *m_state;
  s.world.GetLog().SetQuiet(true);
  // These instances are bound before Install because ProjectInstaller looks up Paths for its
  // folders.
  s.project.Container().BindInstance(s.paths);
  s.project.Container().BindInstance(s.drawables);
  s.project.Container().BindInstance(s.events);
  s.project.Container().BindInstance(s.project);  // popup scenes load through it
  // The empty source address selects the built-in packs, and the scratch folder takes the place of
  // the player's data folder.
  s.project.AddInstaller<ProjectInstaller>(ProjectSettings{lang, {}, s.scratch.path});
  s.project.AddInstaller<ProjectSOInstaller>(ProjectInstaller::TracksFile(s.paths.ContentPath()));
  s.project.Install();
  GameScenes::Register(s.world, {0.1, {}});
  GameSceneRegistration::Register(s.world.Scenes(), {PlaySceneOffers::Extend});
  // An empty scene under this name lets a change to it succeed when nothing else has registered
  // one.
  if (!s.world.Scenes().IsRegistered(Consts::Scenes::ClassicMusicSelection)) {
    s.world.Scenes().RegisterScene(Consts::Scenes::ClassicMusicSelection, [](Scene&) {});
  }
  // Only asks for the first scene; the frames that load it are run by the first Visit.
  s.world.Scenes().LoadSceneAsync(GameScenes::kFirstScene);
}

// Defined here because the unique_ptr needs the complete State to delete it.
ScreenShots::Tour::~Tour() = default;

void ScreenShots::Tour::Visit(const std::string& scene) {
  // Unknown names are refused here, as State::Visit would take them for plain scenes.
  if (!Handles(scene)) throw std::runtime_error("unknown screen " + scene);
  m_state->Visit(scene);
}

void ScreenShots::Tour::Press(const std::string& button) {
  // The current screen's name does not change, so a later Draw reports the old name even if the
  // press opened something else. The half second lets the result settle.
  m_state->Press(button);
  for (int i = 0; i < kFps / 2; ++i) m_state->world.Step(1);
}

ScreenContents ScreenShots::Tour::Draw(render::IRenderDevice& device, render::RenderQueue& queue,
                                       render::TextureCache& textures) {
  // The counts must be taken before DrawAll and compared after it, with no frame in between.
  const DrawCounts before = Counts(m_state->events);
  render::DrawContext context{device, queue, textures};
  m_state->drawables.DrawAll(context);
  return Read(m_state->world, m_state->events, m_state->current, before);
}

ScreenContents ScreenShots::Render(const std::string& scene, const std::string& lang,
                                   render::IRenderDevice& device, render::RenderQueue& queue,
                                   render::TextureCache& textures) {
  // The consent form is asked for only when it is the screen wanted; otherwise consent is given at
  // launch.
  Tour tour(lang, scene == "Consent");
  tour.Visit(scene);
  ScreenContents contents = tour.Draw(device, queue, textures);
  // Drawn now, while the screen's layers live: they are given back with the tour.
  queue.Flush(device);
  queue.Begin();
  return contents;
}

}  // namespace sqg
