/*
 * Runs the sound controller against a real mixer with a null output device and a scratch content
 * folder. A test first writes the sound files it wants, then calls Make(), which builds and starts
 * the controller, then steps the world and asks whether the menu music is playing. Files must be
 * in place before Make(), since the clip is checked right after it.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "screens/menu/SoundFxController.hpp"

namespace sqg {
namespace {

// A short tone in a WAV file under the name the game looks for; the decoder
// goes by the data, not the extension.
void WriteTone(const std::filesystem::path& file, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr);
  // Half a second gives 22050 samples. The phase grows by 0.05 radians a sample, a tone of about
  // 351 Hz.
  std::vector<float> samples(static_cast<std::size_t>(seconds * info.samplerate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(out);
}

class SoundFxControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // sf_open creates no folders, so the path must exist before WriteTone runs.
    std::filesystem::create_directories(root / "content" / "sounds");
    world.Scenes().CreateScene("Test");
    world.GetLog().StartCapture();
    world.GetLog().SetQuiet(true);
  }
  void TearDown() override {
    world.Shutdown();  // the sources go before the mixer
    std::filesystem::remove_all(root);
  }

  // The object stays inactive until Construct has handed over the mixer and the paths, so the
  // controller does not start without them. Keep this order.
  SoundFxController& Make() {
    GameObject& go = world.CreateGameObject("SoundFx");
    go.SetActive(false);
    auto& sfx = go.AddComponent<SoundFxController>(false);
    sfx.Construct(&audio.Mixer(), &paths);
    go.SetActive(true);
    return sfx;
  }

  // The process id keeps test programs running side by side apart, and the removal clears what an
  // earlier run with the same id left.
  static std::filesystem::path Scratch() {
    auto folder =
        std::filesystem::temp_directory_path() / ("sqg-sfx-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
  }

  // Declaration order matters: paths needs root and audio needs world. Members are destroyed in
  // reverse, so audio goes before world unless TearDown has already shut the world down.
  std::filesystem::path root = Scratch();
  World world{std::make_unique<HeadlessPlatform>(60.0)};
  AudioSystem audio{world,
                    [](AudioMixer& mixer) { return std::make_unique<NullAudioDevice>(mixer); }};
  Paths paths{root / "data", root / "content"};
};

TEST_F(SoundFxControllerTest, MenuMusicLoopsAndIsNeverRestarted) {
  WriteTone(root / "content" / "sounds" / "menu_music.ogg", 0.5);
  auto& sfx = Make();
  ASSERT_TRUE(sfx.MusicMenuClip());
  sfx.PlayMusicMenu();
  world.Step(20);
  ASSERT_TRUE(sfx.IsMusicMenuPlaying());
  sfx.PlayMusicMenu();  // a second screen asks again: nothing changes
  // The clip lasts 30 frames at 60 a second; 20 and 40 steps make 60, twice its length.
  world.Step(40);       // past the clip's end: it loops
  EXPECT_TRUE(sfx.IsMusicMenuPlaying());
  sfx.StopMusicMenu();
  world.Step(1);
  EXPECT_FALSE(sfx.IsMusicMenuPlaying());
}

TEST_F(SoundFxControllerTest, MissingSoundsStaySilentWithAWarning) {
  auto& sfx = Make();
  EXPECT_FALSE(sfx.MusicMenuClip());
  EXPECT_TRUE(world.GetLog().HasCaptured("Sound button.ogg not found; it stays silent"));
  sfx.PlaySoundButton();
  sfx.PlaySoundChangeDifficulty();
  sfx.PlayMusicMenu();
  world.Step(2);
  EXPECT_FALSE(sfx.IsMusicMenuPlaying());
}

}  // namespace
}  // namespace sqg
