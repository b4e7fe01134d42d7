#include "app/wiring/FrameworkSceneInstaller.hpp"

#include "app/wiring/FrameworkObjects.hpp"

#include <memory>
#include <random>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/save/SaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Orwel.hpp"
#include "framework/session/Session.hpp"
#include "screens/menu/GraphicsSettingsController.hpp"
#include "screens/menu/SoundFxController.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "songs/analysis/AnalyzerBridge.hpp"
#include "songs/audio/AudioClipManager.hpp"
#include "songs/audio/DesktopMp3CopyBridge.hpp"
#include "songs/audio/FileSystemAudioClipLoader.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/audio/TrackLevelVersionManager.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

namespace {

std::unique_ptr<SaveData> MakeSaveData(di::DiContainer& c, const IGameConfig& config) {
  World& world = c.GetWorld();
  Paths* paths = c.TryResolve<Paths>();
  SaveDataSettings settings;
  settings.dataFolder = paths ? paths->PersistentDataPath() : Paths::DefaultPersistentDataPath();
  // A new save starts with the configured skin and note speed.
  settings.skinDefault = config.SkinDefault();
  settings.speedDefault = config.SpeedDefault();
  SaveDataServices services;
  services.preferences = c.TryResolve<Preferences>();
  services.log = [&world](const std::string& line) { world.GetLog().Info(line); };
  services.warn = [&world](const std::string& line) { world.GetLog().Warning(line); };
  // Looked up when used: these services are made after the save data.
  services.showToast = [&c](const std::string& text) {
    if (auto* bridge = c.TryResolve<INativeBridge>()) bridge->ShowToast(text);
  };
  services.localize = [&c](const std::string& key) {
    auto* localization = c.TryResolve<ILocalizationManager>();
    return localization ? localization->GetLocalizedValue(key) : key;
  };
  services.sessionCounted = [&c](TimeSpan elapsed) {
    if (auto* session = c.TryResolve<Session>())
      session->Data().timeElapsedFromLastSession = elapsed;
  };
  services.applyEffects = [&world](bool high) {
    GraphicsSettingsController::SetGraphicsSettings(high, &world.GetLog());
  };
  // Every change of coins and score reaches analytics (bound after the save
  // data by the online services' installer).
  services.reportCurrencyEarned = [&c](int amount) {
    if (auto* analytics = c.TryResolve<IAnalyticsManager>()) analytics->LogEarnCurrency(amount);
  };
  services.reportCurrencySpent = [&c](int amount) {
    if (auto* analytics = c.TryResolve<IAnalyticsManager>()) analytics->LogSpendCurrency(amount);
  };
  services.reportScore = [&c](int) {
    if (auto* analytics = c.TryResolve<IAnalyticsManager>()) analytics->LogScore();
  };
  return std::make_unique<SaveData>(settings, services);
}

// The chart generator of local songs, with an analysis source of its own
// that plays the song ahead of the music player, muted so only the player's
// copy is heard. Without a mixer it has no source and makes no charts. Its
// charts are kept in the data folder's "generated_charts".
void BindChartGenerator(di::DiContainer& c, const IGameConfig& config) {
  std::unique_ptr<AudioSource> source;
  if (auto* mixer = c.TryResolve<AudioMixer>()) {
    source = std::make_unique<AudioSource>(*mixer);
    source->SetMute(true);
  }
  AnalyzerBridge& bridge = FrameworkObjects::Add<AnalyzerBridge>(
      c, AnalyzerBridge::COMPONENT_NAME, std::move(source), std::random_device{}());
  if (Paths* paths = c.TryResolve<Paths>()) {
    World& world = c.GetWorld();
    bridge.KeepChartsIn(
        GeneratedChartStore(paths->PersistentDataPath() / "generated_charts",
                            {config.NoteNormal(), config.NoteLarge(), config.NoteConnected(),
                             config.NoteNode(), config.NoteStar()},
                            [&world](const std::string& line) { world.GetLog().Warning(line); }));
  }
  c.Bind<AnalyzerBridge, ILocalChartGenerator>().FromInstance(bridge);
}

}  // namespace

void FrameworkSceneInstaller::InstallBindings() {
  auto& c = Container();
  World& world = c.GetWorld();
  world.GetLog().Info("FrameworkSceneInstaller.InstallBindings");
  // The configuration comes first: a new save takes its defaults from it.
  Configurator& config = FrameworkObjects::Add<Configurator>(
      c, "Configurator", ConfigLoader::LoadShipped(m_configOverride));
  c.Bind<IGameConfig>().FromInstance(config);
  // Made now and injected with the others: its injection loads the file.
  std::unique_ptr<SaveData> saveData = MakeSaveData(c, config);
  SaveData& save = *saveData;
  c.Bind<ISaveData>().FromInstance(std::unique_ptr<ISaveData>(std::move(saveData)));
  c.QueueForInject(save);

  c.BindInterfacesAndSelfTo<LocalSongDataBase>().AsSingle().NonLazy();
  c.BindInterfacesAndSelfTo<PlaylistManager>().AsSingle().NonLazy();

  // The copy step of local songs (IMp3CopyBridge) is the native bridge's,
  // bound with it by VirelleInstaller.
  c.Bind<FileSystemAudioClipLoader>().AsSingle().NonLazy();
  c.Bind<AudioClipManager>().AsSingle().NonLazy();
  c.Bind<TrackLevelVersionManager>().AsSingle().NonLazy();

  c.Bind<SceneFlowManager>().AsSingle();
  c.Bind<PopupsManager>().FromInstance(FrameworkObjects::Add<PopupsManager>(c, "PopupsManager"));

  c.BindInterfacesAndSelfTo<Session>().FromInstance(FrameworkObjects::Add<Session>(c, "Session"));
  c.Bind<IOrwel>().To<Orwel>().AsSingle().NonLazy();

  c.BindInterfacesAndSelfTo<SoundFxController>().FromInstance(
      FrameworkObjects::Add<SoundFxController>(c, "SoundFxController"));

  // One music player for the whole run: the song list previews on it and the
  // play scene's clock is its track time. It lives with the framework scene.
  c.Bind<MusicPlayer>().FromInstance(FrameworkObjects::Add<MusicPlayer>(c, "MusicPlayer"));

  BindChartGenerator(c, config);
}

}  // namespace sqg
