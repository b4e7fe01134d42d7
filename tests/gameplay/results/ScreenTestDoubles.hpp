/*
 * Provides the rigs that screen tests run on: a headless world, a save file in a temporary folder,
 * and fake services that record calls or give set answers. ScreenRig builds these and hands
 * services to single components through Wire. ProjectRig binds the same objects in a container for
 * whole scenes: a test calls Register, fills the session, calls Open and then reads the records.
 * The order of the members matters, since the world's components point to services declared before
 * it.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/Installer.hpp"
#include "engine/di/ProjectContext.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/SaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "songs/native/INativeBridge.hpp"
#include "tests/support/FakeAnalytics.hpp"
#include "tests/support/StandInServices.hpp"

// Stand-ins for the services the screens talk to, recording what they were
// asked, and a headless world with a real save file in a temporary folder.
namespace sqg::testing {

class TempFolder {
 public:
  TempFolder() {
    // Shared by every TempFolder in the process and atomic, so that two folders get different
    // numbers. The process id keeps test programs running at once apart: process 1234 gets
    // sqg_screens2_1234_0, then sqg_screens2_1234_1.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("sqg_screens2_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process id can be used again, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code reports file errors without throwing; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy would delete the same folder a second time, possibly while the other still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Rewarded videos wait until the test finishes them, as a real ad does.
class FakeAds final : public IAdsImplementation {
 public:
  struct Shown {
    std::string placement;
    std::function<void()> onFlowContinue;
    std::function<void()> onRewardedEarned;
  };

  // -1 is the answer for a scene whose banner height the test has not set.
  float GetBannerHeightPercent(const std::string& scene) const override {
    auto it = bannerHeights.find(scene);
    return it != bannerHeights.end() ? it->second : -1.0F;
  }
  // Answers at once that nothing was loaded, so a flow that waits for the answer can go on.
  void LoadAppOpenAd(std::function<void(bool)> onContinue) override { onContinue(false); }
  void LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) override {
    onContinue(false);
  }
  void ShowAppOpenAd(std::function<void()> onContinue) override { onContinue(); }
  void ShowInterstitialFirstLoading(std::function<void()> onContinue) override { onContinue(); }
  // Unlike the rewarded video this one finishes within the call; rewardedInterstitialEarns picks
  // which of the two callbacks runs.
  void ShowRewardedInterstitial(std::function<void()> callback,
                                std::function<void()> canceled) override {
    ++rewardedInterstitialsShown;
    if (rewardedInterstitialEarns) {
      callback();
    } else {
      canceled();
    }
  }
  bool IsRewardedInterstitialLoaded() const override { return rewardedInterstitialLoaded; }
  void ShowRewardedVideo(std::function<void()> onFlowContinue,
                         std::function<void()> onRewardedEarned,
                         const std::string& placement) override {
    videos.push_back({placement, std::move(onFlowContinue), std::move(onRewardedEarned)});
  }
  bool IsRewardedVideoLoaded() const override { return true; }
  bool IsRewardedInterstitialEnabled() const override { return rewardedInterstitialEnabled; }
  void MarkRewardedInterstitialAsOffered() override { ++rewardedInterstitialOffers; }
  std::shared_ptr<Interstitial> GetITTToShow(const std::string&, const std::string&) override {
    return nullptr;
  }

  bool IsLoaded() const override { return true; }
  std::string Name() const override { return "Ads"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager&) override {}
  void Initialize() override {}

  // Ends the oldest video still playing: the reward first when earned, then
  // the flow goes on.
  void FinishVideo(bool earned) {
    // The video is moved out before its callbacks run, because a callback may ask for another one
    // and make the vector reallocate. The entry stays in the list with its contents moved away, so
    // read its LastPlacement before this call. With no video waiting, at() throws
    // std::out_of_range.
    Shown video = std::move(videos.at(finished++));
    if (earned) video.onRewardedEarned();
    video.onFlowContinue();
  }
  std::size_t Pending() const { return videos.size() - finished; }
  // Needs at least one requested video: back() on an empty vector is undefined.
  const std::string& LastPlacement() const { return videos.back().placement; }

  std::map<std::string, float> bannerHeights;
  std::vector<Shown> videos;
  // Index of the next video to finish; those before it are done.
  std::size_t finished = 0;
  bool rewardedInterstitialEnabled = false;
  bool rewardedInterstitialLoaded = false;
  bool rewardedInterstitialEarns = true;
  int rewardedInterstitialOffers = 0;
  int rewardedInterstitialsShown = 0;

 private:
  Signal<IAsyncComponent&> m_onLoaded;
};

// Writes down each requested scene and stays where it is, so a screen lives on after asking to
// leave.
class RecordingFlow final : public SceneFlowManager {
 public:
  struct Change {
    std::string scene;
    bool showITT;
  };
  // A change without the second argument is recorded with showITT true.
  void ChangeScene(const std::string& to) override { changes.push_back({to, true}); }
  void ChangeScene(const std::string& to, bool showITT) override {
    changes.push_back({to, showITT});
  }
  void GoToLastScene() override { changes.push_back({"<last>", false}); }
  std::vector<Change> changes;
};

class RecordingSfx final : public ISoundFxController {
 public:
  void PlaySoundButtonPlay() override { sounds.push_back("play"); }
  void PlaySoundButton() override { sounds.push_back("button"); }
  void PlaySoundToggle() override { sounds.push_back("toggle"); }
  void PlaySoundChangeDifficulty() override { sounds.push_back("difficulty"); }
  void PlaySoundChangeTrack() override { sounds.push_back("track"); }
  void PlayMusicMenu() override { menuMusic = true; }
  void StopMusicMenu() override { menuMusic = false; }
  // The clip pointer itself is kept, so tests can compare it with the one a component holds.
  void PlayGameSfxOneShot(AudioClipPtr clip) override { oneShots.push_back(std::move(clip)); }
  std::vector<std::string> sounds;
  std::vector<AudioClipPtr> oneShots;
  bool menuMusic = false;
};

// Answers every key with "<key>" or, for keys given a text, that text.
class FakeLocalization final : public ILocalizationManager {
 public:
  std::string GetLocalizedValue(const std::string& key) const override {
    auto it = texts.find(key);
    return it != texts.end() ? it->second : "<" + key + ">";
  }
  std::string GetLanguage() const override { return "en"; }
  void SetFont(ui::Text&) override {}
  std::map<std::string, std::string> texts;
};

class FakeNativeBridge final : public INativeBridge {
 public:
  void onExit() override { ++exits; }
  void OpenStoreToRate() override { ++storeOpened; }
  void OpenMoreGames() override {}
  void OpenEmailAppToSendEmail(const std::string& body) override { mails.push_back(body); }
  bool Vibrate(std::int64_t, int) override { return false; }
  bool IsPopupRateEnable() override { return true; }
  bool IsValidMp3(const std::string&) override { return true; }
  std::vector<std::string> GetMp3Files() override { return {}; }
  std::string CopyMp3ToPersistentDataPath(const std::string& uri) override { return uri; }
  std::string GetMusicDirectoryPath() override { return {}; }
  void ShowFileDialog(FileSelectedCallback) override {}
  // Returns true but calls none of the three callbacks.
  bool RequestReadPermission(PermissionCallback, PermissionCallback, PermissionCallback) override {
    return true;
  }
  bool HasReadPermission() override { return readPermission; }
  bool readPermission = true;
  void ShowToast(const std::string& toastString) override { toasts.push_back(toastString); }
  bool CheckPackageAppIsPresent(const std::string&) override { return false; }
  int GetFreeDiskSpace(bool external) override { return external ? externalSpace : internalSpace; }
  void IsInternetRecheable(Component&, std::function<void(bool)> action) override {
    action(internetReachable);
  }

  int exits = 0;
  int storeOpened = 0;
  std::vector<std::string> mails;
  std::vector<std::string> toasts;
  int internalSpace = -1;
  int externalSpace = -1;
  bool internetReachable = true;
};

// A headless world with one empty scene, a real save file and the fakes,
// handed to components through their shared-services injection.
struct ScreenRig {
  static constexpr double kFps = 50.0;

  ScreenRig()
      : saveData(MakeSettings(folder.Path()), SaveDataServices{}),
        world(std::make_unique<HeadlessPlatform>(kFps)) {
    world.GetLog().SetQuiet(true);
    // Captured messages can be searched with HasCaptured even though the log is quiet.
    world.GetLog().StartCapture();
    world.Scenes().CreateScene("Screen");
    saveData.Load();
    sessionObject = &world.CreateGameObject("Session");
    session = &sessionObject->AddComponent<Session>();
    // The shipped configuration, as the game reads it.
    config = &world.CreateGameObject("Configurator")
                  .AddComponent<Configurator>(ConfigLoader::LoadShipped());
  }

  // Static, so that a test can open a second SaveData on the same folder and see what reached the
  // disk.
  static SaveDataSettings MakeSettings(const std::filesystem::path& dataFolder) {
    SaveDataSettings settings;
    settings.dataFolder = dataFolder;
    settings.developmentBuild = true;
    return settings;
  }

  // Gives a component the shared services of the rig.
  template <class T>
  T& Wire(T& component) {
    // Ads and analytics are not among these; a component that needs the ads gets them another way,
    // such as its Construct method. The component is returned so that calls can be chained.
    standIns.Give(component, {.save = &saveData,
                              .session = session,
                              .localization = &localization,
                              .bridge = &bridge,
                              .config = config,
                              .sfx = &sfx,
                              .flow = &flow});
    return component;
  }
  void Step(int frames = 1) { world.Step(frames); }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 3.5 s gives 175 frames.
  void StepSeconds(double seconds) { world.Step(static_cast<int>(seconds * kFps + 0.5)); }

  // Stands before saveData, which takes its path on construction; the reverse order of destruction
  // also keeps the folder until the save data is gone.
  TempFolder folder;
  SaveData saveData;
  FakeAds ads;
  RecordingFlow flow;
  RecordingSfx sfx;
  FakeLocalization localization;
  FakeAnalytics analytics;
  FakeNativeBridge bridge;
  testing::StandInServices standIns;
  World world;  // after everything its components use
  // The world owns these three, so the pointers end with it.
  GameObject* sessionObject = nullptr;
  Session* session = nullptr;
  Configurator* config = nullptr;
};

// The same services bound in a project container, so that scenes built by
// their builders get them injected as in the game. Scenes are registered
// with Register and opened with Open; the recorded scene changes tell where
// the player went.
struct ProjectRig : ScreenRig {
  struct Bindings final : di::Installer {
    explicit Bindings(ProjectRig& r) : rig(r) {}
    void InstallBindings() override {
      // The cast picks the interface type to bind; what gets injected is the rig's own object,
      // whose records a test can read.
      Container().Bind<ISaveData>().FromInstance(static_cast<ISaveData&>(rig.saveData));
      Container().BindInstance(*rig.session);
      Container().Bind<IGameConfig>().FromInstance(static_cast<IGameConfig&>(*rig.config));
      Container().Bind<ILocalizationManager>().FromInstance(
          static_cast<ILocalizationManager&>(rig.localization));
      Container().Bind<INativeBridge>().FromInstance(static_cast<INativeBridge&>(rig.bridge));
      Container().Bind<ISoundFxController>().FromInstance(
          static_cast<ISoundFxController&>(rig.sfx));
      Container().Bind<SceneFlowManager>().FromInstance(static_cast<SceneFlowManager&>(rig.flow));
      Container().Bind<IAdsImplementation>().FromInstance(
          static_cast<IAdsImplementation&>(rig.ads));
      Container().Bind<IAnalyticsManager>().FromInstance(
          static_cast<IAnalyticsManager&>(rig.analytics));
      // Runs last, when the rig's own bindings are in place; an empty function is skipped.
      if (rig.extraBindings) rig.extraBindings(Container());
    }
    ProjectRig& rig;
  };

  // With extra bindings, the owner calls Install once the bound objects exist.
  ProjectRig() { Install(); }
  explicit ProjectRig(std::function<void(di::DiContainer&)> extra)
      : extraBindings(std::move(extra)) {}
  void Install() {
    project = std::make_unique<di::ProjectContext>(world);
    // Both installers must be added before Install is called on the project.
    project->AddInstaller<Bindings>(*this);
    project->AddInstaller<StandInServicesInstaller>();
    project->Install();
  }
  // The container goes first, while the world and the bound services still exist.
  ~ProjectRig() { project.reset(); }

  void Register(const std::string& name, SceneBuilder builder) {
    world.Scenes().RegisterScene(name, std::move(builder));
  }
  void Open(const std::string& name) {
    // Anything the scene reads on starting must be set before this call, as both frames run inside
    // Open.
    world.Scenes().LoadSceneAsync(name);
    Step(2);  // loaded at the end of the first frame, started in the second
  }
  const RecordingFlow::Change* LastChange() const {
    // Null when nothing was requested. The pointer leads into the vector, so the next recorded
    // change may leave it dangling; call again instead of keeping it.
    return flow.changes.empty() ? nullptr : &flow.changes.back();
  }

  std::function<void(di::DiContainer&)> extraBindings;
  std::unique_ptr<di::ProjectContext> project;
};

}  // namespace sqg::testing
