/*
 * Checks the desktop and development bridges, together with the folder walker, song copier, file
 * chooser and dialog answers they rest on, using real files in scratch folders. A shared fixture
 * builds a desktop bridge from fake haptics, a fake tag reader and, on request, a drawing registry
 * and event system; without those two, toasts and the file browser are checked through their state
 * alone. Searches and probes answer during a frame, so their tests step the world until a callback
 * has run. The music folder is found through an environment variable, which a guard object sets
 * and later restores.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/EventSystem.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/native/DesktopFileChooser.hpp"
#include "songs/native/DesktopNativeBridge.hpp"
#include "songs/native/EditorNativeBridge.hpp"
#include "songs/native/FileDialogAnswer.hpp"
#include "songs/native/InGameFileBrowser.hpp"
#include "songs/native/Mp3FolderWalker.hpp"
#include "songs/native/NativeBridgeInstaller.hpp"
#include "songs/native/NativeUtils.hpp"
#include "songs/native/PersistentSongCopy.hpp"
#include "songs/native/ToastOverlay.hpp"
#include "tests/songs/local/LocalSongFakes.hpp"

namespace sqg {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Points the music folder at a scratch folder for one test.
class MusicFolder {
 public:
  explicit MusicFolder(const fs::path& folder) {
    // Copied into a string because the setenv that follows may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("XDG_MUSIC_DIR")) m_old = old;
    ::setenv("XDG_MUSIC_DIR", folder.c_str(), 1);
  }
  // A variable that was unset before is unset again, not left empty. Guards may be nested: they
  // are destroyed in reverse order, so each puts back what it found.
  ~MusicFolder() {
    if (m_old) {
      ::setenv("XDG_MUSIC_DIR", m_old->c_str(), 1);
    } else {
      ::unsetenv("XDG_MUSIC_DIR");
    }
  }

 private:
  // Holds no value when the variable was not set at all, which differs from set but empty.
  std::optional<std::string> m_old;
};

// Gives the same answer to every call and counts the calls, so a test can tell whether the device
// was asked at all.
class FakeHaptics final : public IHaptics {
 public:
  explicit FakeHaptics(int answer) : m_answer(answer) {}
  int Vibrate(std::int64_t, int) override {
    ++calls;
    return m_answer;
  }
  int calls = 0;

 private:
  int m_answer;
};

// The order of members matters: the drawing registry and event system come before the world and so
// outlive it, while the bridge comes last and is destroyed first.
struct BridgeFixture {
  explicit BridgeFixture(std::unique_ptr<IHaptics> haptics = nullptr, bool screen = false) {
    world.GetLog().SetQuiet(true);
    DesktopNativeBridge::Devices devices;
    devices.haptics = std::move(haptics);
    // Without a screen the two device pointers are not set here, and no scene is made.
    if (screen) {
      world.Scenes().CreateScene("Main");
      devices.drawables = &drawables;
      devices.events = &events;
    }
    auto reader = std::make_unique<test::FakeTagReader>();
    // The bridge takes ownership of the reader a few lines below, so the plain pointer is taken
    // first. It stays usable for adding tags as long as the bridge keeps the reader.
    tags = reader.get();
    devices.tagReader = std::move(reader);
    bridge = std::make_unique<DesktopNativeBridge>(world, data.Path(), NativeBridgeSettings{},
                                                   std::move(devices));
    // Hands over the save data that holds the vibration setting, which the bridge reads and may
    // switch off.
    bridge->Construct(save);
  }
  // Runs before any member is destroyed, so the bridge, the save data and the registry still exist
  // during shutdown.
  ~BridgeFixture() { world.Shutdown(); }
  render::DrawRegistry drawables;
  ui::EventSystem events;
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  test::ScratchDir data;
  test::LocalSaveData save;
  test::FakeTagReader* tags = nullptr;
  std::unique_ptr<DesktopNativeBridge> bridge;
};

TEST(Mp3FolderWalkerTest, FindsMp3sAtAnyDepthOnceThroughLinkLoops) {
  test::ScratchDir dir;
  dir.Write("a.mp3");
  dir.Write("b.MP3");
  dir.Write("notes.txt");
  dir.Write("x/y/z/w/v/deep.mp3");
  fs::create_directory_symlink(dir.Path(), dir.Path() / "x" / "loop");  // back to the root
  // Gives the deep file a second route, through "again" as well as through "x/y".
  fs::create_directory_symlink(dir.Path() / "x" / "y", dir.Path() / "again");

  const auto found = Mp3FolderWalker().Walk({dir.Path()});
  // A folder's own files come before its subfolders, so "b.MP3" precedes "again". The deep file is
  // reported once, by the route walked first, and "x/loop" adds nothing because the root was
  // already visited.
  EXPECT_THAT(found, ElementsAre((dir.Path() / "a.mp3").string(), (dir.Path() / "b.MP3").string(),
                                 (dir.Path() / "again/z/w/v/deep.mp3").string()));
  EXPECT_EQ(Mp3FolderWalker(2).Walk({dir.Path()}).size(), 2u);  // the file limit
  // A missing root gives an empty list instead of an exception.
  EXPECT_TRUE(Mp3FolderWalker().Walk({dir.Path() / "missing"}).empty());
}

TEST(Mp3FolderWalkerTest, SkipsUnreadableFolders) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::ScratchDir dir;
  dir.Write("open/a.mp3");
  dir.Write("closed/b.mp3");
  ::chmod((dir.Path() / "closed").c_str(), 0);
  const auto found = Mp3FolderWalker().Walk({dir.Path()});
  ::chmod((dir.Path() / "closed").c_str(), 0755);
  // The mode was put back before this check, so the scratch folder can be removed even if the
  // check fails. The open folder is still searched although its neighbour cannot be read.
  EXPECT_THAT(found, ElementsAre((dir.Path() / "open/a.mp3").string()));
}

TEST(PersistentSongCopyTest, SameFileNamesInTwoFoldersGetTwoCopies) {
  test::ScratchDir dir;
  const PersistentSongCopy copier(dir.Path() / "data");
  const auto first = dir.Write("one/song.mp3", "first");
  const auto second = dir.Write("two/song.mp3", "second");
  const std::string copyA = copier.Copy(first.string());
  const std::string copyB = copier.Copy("file://" + second.string());
  ASSERT_FALSE(copyA.empty());
  ASSERT_FALSE(copyB.empty());
  EXPECT_NE(copyA, copyB);
  EXPECT_TRUE(PersistentSongCopy::SameContents(first, copyA));
  EXPECT_TRUE(PersistentSongCopy::SameContents(second, copyB));
}

TEST(PersistentSongCopyTest, KeepsAnIdenticalCopyAndRefreshesAChangedOne) {
  test::ScratchDir dir;
  const PersistentSongCopy copier(dir.Path() / "data");
  const auto source = dir.Write("song.mp3", "version one");
  const fs::path copy = copier.Copy(source.string());
  // Moving the time back an hour makes a rewrite visible however coarse the file system's clock
  // is.
  const auto stamp = fs::last_write_time(copy) - std::chrono::hours(1);
  fs::last_write_time(copy, stamp);

  EXPECT_EQ(copier.Copy(source.string()), copy.string());
  EXPECT_EQ(fs::last_write_time(copy), stamp);  // not written again

  dir.Write("song.mp3", "version two!");
  // The copy keeps its path when the contents change, so its name follows from the source path and
  // not from the data.
  EXPECT_EQ(copier.Copy(source.string()), copy.string());
  EXPECT_TRUE(PersistentSongCopy::SameContents(source, copy));
}

TEST(PersistentSongCopyTest, AwkwardPathsAndMissingFiles) {
  test::ScratchDir dir;
  const PersistentSongCopy copier(dir.Path() / "data");
  for (const std::string name :
       {"with space.mp3", "quote'\"s.mp3", "ñandú ♪.mp3", "semi;colon.mp3", "100%.mp3"}) {
    const auto source = dir.Write(name, name);
    const fs::path copy = copier.Copy(source.string());
    // The copy's own name is plain whatever the source's was.
    EXPECT_THAT(copy.filename().string(), ::testing::MatchesRegex("[0-9a-f]{24}\\.mp3")) << name;
    // These names are not percent-encoded, so the lone "%" in "100%.mp3" must be taken as it
    // stands.
    EXPECT_FALSE(copier.Copy("file://" + source.string()).empty()) << name;
  }
  const auto encoded = dir.Write("a b.mp3");
  // Here the address is encoded: "a%20b.mp3" has to lead to the file "a b.mp3". Both forms are
  // therefore accepted after the prefix.
  EXPECT_FALSE(copier.Copy("file://" + (dir.Path() / "a%20b.mp3").string()).empty());
  (void)encoded;

  std::string error;
  // Failure is an empty string, with the reason in the optional second argument; the folder case
  // below leaves that argument out.
  EXPECT_EQ(copier.Copy((dir.Path() / "gone.mp3").string(), &error), "");
  EXPECT_THAT(error, ::testing::HasSubstr("not found"));
  EXPECT_EQ(copier.Copy(dir.Path().string()), "");  // a folder is not a song
}

TEST(FileDialogAnswerTest, FourFieldsOrAMessage) {
  test::ScratchDir dir;
  test::FakeTagReader tags;
  const auto song = dir.Write("My Song.mp3");
  const auto noise = dir.Write("noise.mp3");
  // This file has good tags, so only the semicolon in its path can be the reason for refusing it.
  const auto semi = dir.Write("a;b.mp3");
  tags.tags[song.string()] = {"Title", "Rock;Pop", 215.5f};
  tags.tags[semi.string()] = {"T", "G", 20.0f};

  std::string refusal;
  // The semicolon separates the fields, so the one in "Rock;Pop" becomes a comma. The length is
  // written with three decimals, which turns 215.5 into "215.500".
  EXPECT_EQ(FileDialogAnswer::Make(song, tags, refusal),
            song.string() + ";My Song.mp3;215.500;Rock,Pop");

  struct Refused {
    fs::path file;
    const char* message;
  };
  for (const auto& [file, message] :
       {Refused{semi, FileDialogAnswer::kSemicolonRefused},
        Refused{noise, FileDialogAnswer::kNotAudioRefused},
        Refused{dir.Path() / "gone.mp3", FileDialogAnswer::kMissingRefused}}) {
    // Cleared for each case, so a message left by the previous file cannot satisfy the check.
    refusal.clear();
    EXPECT_FALSE(FileDialogAnswer::Make(file, tags, refusal)) << file;
    EXPECT_EQ(refusal, message);
  }
}

TEST(DesktopFileChooserTest, PassesPathsAsSingleArgumentsAndReadsTheAnswer) {
  test::ScratchDir dir;
  // Stands in for the chooser: prints its --filename argument, or fails as a cancel.
  const auto tool =
      dir.Write("fake-chooser", "#!/bin/sh\n[ -e \"$CANCEL\" ] && exit 1\nprintf '%s\\n' \"$3\"\n");
  fs::permissions(tool, fs::perms::owner_all);
  // Were this name ever passed through a shell, the command inside it would run and create a file
  // called "pwned".
  const fs::path start = dir.Path() / "it's $(touch pwned); a \"folder\"";
  DesktopFileChooser chooser(DesktopFileChooser::Tool::Zenity, tool);

  // The script prints its third argument, so getting the whole name back shows that it travelled
  // as one piece, with a slash added at the end.
  EXPECT_EQ(chooser.Choose(start), fs::path("--filename=" + start.string() + "/"));
  EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));
  // A command run by a shell would create the file in the current folder, so that is checked as
  // well as the scratch folder.
  EXPECT_FALSE(fs::exists("pwned"));

  using Kind = DesktopFileChooser::Answer::Kind;
  ::setenv("CANCEL", tool.c_str(), 1);
  // CANCEL names a file that exists, so the script exits with 1, which is read as the player
  // cancelling.
  EXPECT_EQ(chooser.Ask(start).kind, Kind::Cancelled);
  ::unsetenv("CANCEL");
  // A tool that breaks (no display) or is missing is a failure, not a cancel.
  const auto broken = dir.Write("broken-chooser", "#!/bin/sh\nexit 3\n");
  fs::permissions(broken, fs::perms::owner_all);
  EXPECT_EQ(DesktopFileChooser(DesktopFileChooser::Tool::Kdialog, broken).Ask(start).kind,
            Kind::Failed);
  EXPECT_EQ(
      DesktopFileChooser(DesktopFileChooser::Tool::Zenity, dir.Path() / "none").Ask(start).kind,
      Kind::Failed);
  EXPECT_FALSE(DesktopFileChooser(DesktopFileChooser::Tool::None).Choose(start));
}

// Runs each combination of setting and device twice in a row, as the first call can change what
// the second does.
TEST(DesktopNativeBridgeTest, VibrationFollowsTheSettingAndADeviceThatCannot) {
  struct Case {
    bool enabled;
    int device;  // what the haptics answer; 99: no haptics at all
    bool expected;
    bool enabledAfter;
    int deviceCalls;
  };
  // A device answering 0 has vibrated, so it is asked again: 1 call, then 2. An answer of -1 turns
  // the setting off, so the count stays at 1. With the setting off from the start, the device is
  // not asked at all.
  for (const Case c : {Case{false, 0, false, false, 0}, Case{true, 0, true, true, 1},
                       Case{true, -1, false, false, 1}, Case{true, 99, false, false, 0}}) {
    auto haptics = c.device == 99 ? nullptr : std::make_unique<FakeHaptics>(c.device);
    // Ownership moves into the fixture, so the pointer is kept here for the counter. It is null in
    // the case without haptics.
    FakeHaptics* device = haptics.get();
    BridgeFixture fixture(std::move(haptics));
    fixture.save.PlayerValues().vibratorEnabled = c.enabled;
    EXPECT_EQ(fixture.bridge->Vibrate(100, 10), c.expected);
    EXPECT_EQ(fixture.save.PlayerValues().vibratorEnabled, c.enabledAfter);
    // Saved only when a failed attempt switched the setting off; that is, enabled before and not
    // expected to work.
    EXPECT_EQ(fixture.save.saves, c.enabled && !c.expected ? 1 : 0);
    // A second call asks the device again only while vibration is on.
    EXPECT_EQ(fixture.bridge->Vibrate(100, 10), c.expected);
    if (device != nullptr) {
      EXPECT_EQ(device->calls, c.deviceCalls + (c.expected ? 1 : 0));
    }
  }
}

// The blocking and the asynchronous search must agree. A path containing a semicolon is left out
// of both, as the character is reserved for joining.
TEST(DesktopNativeBridgeTest, SearchKeepsTheJoinedAnswerContract) {
  BridgeFixture fixture;
  test::ScratchDir music;
  MusicFolder folder(music.Path());
  EXPECT_THAT(fixture.bridge->GetMp3Files(), ElementsAre(""));  // nothing found: one empty path

  music.Write("b.mp3");
  music.Write("sub/a;b.mp3");  // cannot travel in the answer
  music.Write("sub/c d.mp3");
  EXPECT_THAT(fixture.bridge->GetMp3Files(), ElementsAre((music.Path() / "b.mp3").string(),
                                                         (music.Path() / "sub/c d.mp3").string()));

  std::optional<std::vector<std::string>> answer;
  fixture.bridge->GetMp3FilesAsync(
      [&](std::vector<std::string> paths) { answer = std::move(paths); });
  // 200 frames at 5 milliseconds or more each give the search at least a second.
  for (int frame = 0; frame < 200 && !answer; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fixture.world.Step(1);  // answers come in a frame, on this thread
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->size(), 2u);
}

TEST(DesktopNativeBridgeTest, FileDialogWithoutAWindowUsesTheInGameBrowser) {
  BridgeFixture fixture;
  test::ScratchDir music;
  MusicFolder folder(music.Path());
  const auto song = music.Write("album/track one.mp3");
  music.Write("album/.hidden.mp3");
  music.Write("album/cover.jpg");
  fixture.tags->tags[song.string()] = {"Track", "Jazz", 61.0f};

  std::vector<std::string> answers;
  fixture.bridge->ShowFileDialog([&](const std::string& answer) { answers.push_back(answer); });
  InGameFileBrowser* browser = fixture.bridge->Browser();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(browser->IsOpen());
  EXPECT_EQ(browser->Folder(), music.Path());
  // Only the "album" folder lies at the top level.
  ASSERT_EQ(browser->Entries().size(), 1u);
  browser->Press(browser->Entries()[0]);  // into "album"
  // The hidden MP3 and the picture are left out, so one song remains.
  ASSERT_EQ(browser->Entries().size(), 1u);
  browser->Press(browser->Entries()[0]);
  // Picking a file closes the browser and gives the answer within the press, with no frame in
  // between.
  EXPECT_FALSE(browser->IsOpen());
  EXPECT_THAT(answers, ElementsAre(song.string() + ";track one.mp3;61.000;Jazz"));

  // A file that is not a song is refused with a toast, and no answer comes.
  const auto junk = music.Write("junk.mp3", "not audio");
  fixture.bridge->ShowFileDialog([&](const std::string& answer) { answers.push_back(answer); });
  // The browser from the first dialog is used again, so the pointer taken earlier still applies.
  // The fake reader has no tags for this file, which is what makes it not a song.
  browser->Press({junk, false});
  fixture.world.Step(1);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(fixture.bridge->Toast().Current(), std::string(FileDialogAnswer::kNotAudioRefused));
}

// Both messages are set before a frame runs, and the later one replaces the earlier instead of
// queueing behind it. Once it has gone, nothing is shown.
TEST(DesktopNativeBridgeTest, NewestToastWinsAndGoesAway) {
  BridgeFixture fixture;
  fixture.bridge->ShowToast("first");
  fixture.bridge->ShowToast("second");
  fixture.world.Step(1);
  EXPECT_EQ(fixture.bridge->Toast().Current(), std::string("second"));
  // The showing time is turned into frames at 60 a second, with two frames added as a margin.
  fixture.world.Step(static_cast<int>(ToastOverlay::kShowSeconds * 60) + 2);
  EXPECT_FALSE(fixture.bridge->Toast().Current());
}

TEST(DesktopNativeBridgeTest, OnScreenTheToastAndBrowserAreCanvasesThatWork) {
  BridgeFixture fixture(nullptr, true);
  test::ScratchDir music;
  MusicFolder folder(music.Path());
  fixture.bridge->ShowToast("Saved");
  fixture.world.Step(2);
  auto canvases = fixture.world.FindObjectsOfType<ui::CanvasComponent>();
  // This one canvas belongs to the toast, as no dialog has been opened yet.
  ASSERT_EQ(canvases.size(), 1u);
  EXPECT_TRUE(fixture.drawables.Contains(canvases[0]));

  fixture.bridge->ShowFileDialog([](const std::string&) {});
  fixture.world.Step(1);
  ui::Widget* cancel = nullptr;
  // The toast's canvas now exists beside the browser's, so the right one is found by a widget only
  // the browser has.
  for (auto* canvas : fixture.world.FindObjectsOfType<ui::CanvasComponent>()) {
    if (auto* found = canvas->GetCanvas().Root().Find("BtnCancel")) cancel = found;
  }
  ASSERT_NE(cancel, nullptr);
  // Up and Cancel side by side, apart, both above the bottom banner's strip.
  ui::Widget* up = cancel->Parent()->Find("BtnUp");
  ASSERT_NE(up, nullptr);
  const render::RectF u = up->WorldRect();
  const render::RectF c = cancel->WorldRect();
  EXPECT_LT(u.x + u.w, c.x);
  // Positions grow downwards, so the lower edge of each button may reach 1920 - 170 = 1750 at
  // most.
  EXPECT_LE(u.y + u.h, 1920.0f - 170.0f);
  EXPECT_LE(c.y + c.h, 1920.0f - 170.0f);
  cancel->OnPointerClick(ui::PointerEventData{});
  EXPECT_FALSE(fixture.bridge->Browser()->IsOpen());
  fixture.world.Step(1);
  EXPECT_EQ(fixture.world.FindObjectsOfType<ui::CanvasComponent>().size(),
            1u);  // the browser is gone
}

TEST(DesktopNativeBridgeTest, AToastShowsInItsBandAndLetsPressesThrough) {
  BridgeFixture fixture(nullptr, true);
  // A screen's button right where the toast goes up.
  GameObject& screen = fixture.world.CreateGameObject("Screen");
  ui::Canvas& canvas =
      ui::CanvasComponent::AddOverlay(screen, "Screen", &fixture.drawables, &fixture.events, 0)
          .GetCanvas();
  auto& button = canvas.Root().AddChild<ui::Button>("Under");
  // The button fills exactly the toast's band, so any point inside the band is over both of them.
  button.rect = ui::RectTransform::Covering(ToastOverlay::kBand);
  canvas.Layout();
  int clicks = 0;
  auto token = button.OnClick().Subscribe([&] { ++clicks; });

  fixture.bridge->ShowToast("A message long enough to need a second line in the band at the top");
  fixture.world.Step(2);
  ui::Widget* band = nullptr;
  for (auto* c : fixture.world.FindObjectsOfType<ui::CanvasComponent>()) {
    if (auto* found = c->GetCanvas().Root().Find("ToastBand")) band = found;
  }
  ASSERT_NE(band, nullptr);
  // A hidden band would let the press through anyway, so the click below proves something only if
  // the band is showing.
  ASSERT_TRUE(band->IsActiveInHierarchy());
  const render::RectF r = band->WorldRect();
  EXPECT_EQ(r.y, ToastOverlay::kBand.y);  // where every screen keeps its buttons clear of
  EXPECT_EQ(r.h, ToastOverlay::kBand.h);

  const render::Vec2 centre{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
  // Down and up at the same point make a click. The toast lies over the button but must not take
  // it.
  fixture.events.PointerDown(0, centre);
  fixture.events.PointerUp(0, centre);
  EXPECT_EQ(clicks, 1);
}

TEST(DesktopNativeBridgeTest, ConnectivityProbeAnswersOnTheGivenComponent) {
  BridgeFixture fixture(nullptr, true);
  auto& runner = fixture.world.CreateGameObject("Runner").AddComponent<AsyncProcessor>();
  // An existing file stands for a reachable server and a missing one for an unreachable one, so
  // the test needs no network.
  const auto reachable = fixture.data.Write("ping", "pong");
  std::vector<bool> answers;
  for (const std::string& url :
       {"file://" + reachable.string(), "file://" + (fixture.data.Path() / "nothing").string()}) {
    NativeBridgeSettings settings;
    settings.connectivityProbeUrl = url;
    // Each address gets its own bridge, which lives for one turn of the loop; the frames below
    // must bring the answer before it is destroyed.
    DesktopNativeBridge bridge(fixture.world, fixture.data.Path(), settings, {});
    bool done = false;
    bridge.IsInternetRecheable(runner, [&](bool reached) {
      answers.push_back(reached);
      done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) {
      fixture.world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST(DesktopNativeBridgeTest, DeviceAnswers) {
  BridgeFixture fixture;
  test::ScratchDir music;
  MusicFolder folder(music.Path());
  EXPECT_GT(fixture.bridge->GetFreeDiskSpace(false), 0);
  EXPECT_GT(fixture.bridge->GetFreeDiskSpace(true), 0);
  // With true, the music folder is the one measured, so pointing it at a missing folder gives -1.
  // The first guard is still in place and is restored afterwards.
  MusicFolder gone(music.Path() / "missing");
  EXPECT_EQ(fixture.bridge->GetFreeDiskSpace(true), -1);

  EXPECT_TRUE(fixture.bridge->RequestReadPermission({}, {}, {}));
  EXPECT_TRUE(fixture.bridge->CheckPackageAppIsPresent("sh"));
  // Only a plain program name is looked up. One containing a path is turned down.
  EXPECT_FALSE(fixture.bridge->CheckPackageAppIsPresent("../bin/sh"));
  // Spaces become %20 and the ampersand becomes %26; left as it is, it would end the body and
  // begin another field.
  EXPECT_EQ(DesktopNativeBridge::FeedbackMailUrl("f@x.org", "Great game & more"),
            "mailto:f@x.org?subject=Feedback%20from%20game&body=Great%20game%20%26%20more");

  // The validity check goes by the contents, not the extension: this file starts with an ID3 tag,
  // the next does not. The hex escape ends before "rest", as "r" is not a hex digit.
  const auto mp3 = music.Write("real.mp3", "ID3\x03rest");
  const auto fake = music.Write("fake.mp3", "hello");
  EXPECT_TRUE(fixture.bridge->IsValidMp3(mp3.string()));
  EXPECT_FALSE(fixture.bridge->IsValidMp3(fake.string()));
}

TEST(NativeBridgeInstallerTest, BindsOneInjectedBridgeForTheRun) {
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  world.GetLog().SetQuiet(true);
  test::LocalSaveData save;
  {
    // The inner block ends the container's life before the last check.
    di::DiContainer container(world);
    container.Bind<ISaveData>().FromInstance(save);
    NativeBridgeInstaller::BindBridge(container);
    INativeBridge& bridge = container.Resolve<INativeBridge>();
    // Resolving twice must give the same object, so callers share one bridge.
    EXPECT_EQ(&container.Resolve<INativeBridge>(), &bridge);
    // Headless: nothing vibrates, which the injected save data now remembers.
    EXPECT_FALSE(bridge.Vibrate(100, 10));
    EXPECT_FALSE(save.PlayerValues().vibratorEnabled);
    EXPECT_EQ(save.saves, 1);
    EXPECT_TRUE(NativeUtils::CheckPackageAppIsPresent("sh"));
    world.Shutdown();
  }
  // The static helpers work through the bound bridge. With the container gone they answer false,
  // even for the program found a moment ago.
  EXPECT_FALSE(NativeUtils::CheckPackageAppIsPresent("sh"));
}

// "samples" itself is the first level, so "empty/inner" is the third and still searched, while
// "a/b/c" is the fourth and left out. "DCim" in mixed case shows that folder names are compared
// without regard to case.
TEST(EditorNativeBridgeTest, WalksSamplesThreeLevelsDeepSkippingCameraAndChatFolders) {
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  test::ScratchDir data;
  data.Write("samples/top.mp3");
  data.Write("samples/empty/inner/found.mp3");  // below a folder without MP3s
  data.Write("samples/a/b/c/too-deep.mp3");
  data.Write("samples/DCim/photo.mp3");
  data.Write("samples/WhatsApp/voice.mp3");
  EditorNativeBridge bridge(world, data.Path());
  EXPECT_THAT(bridge.GetMp3Files(),
              ElementsAre((data.Path() / "samples/top.mp3").string(),
                          (data.Path() / "samples/empty/inner/found.mp3").string()));
  // A fixed answer instead of a measurement: the largest int, so a check for enough space passes
  // during development.
  EXPECT_EQ(bridge.GetFreeDiskSpace(true), std::numeric_limits<int>::max());
  EXPECT_TRUE(bridge.HasReadPermission());
}

}  // namespace
}  // namespace sqg
