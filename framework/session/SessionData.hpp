#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/Color.hpp"
#include "framework/save/DateTicks.hpp"
#include "framework/session/GameTypes.hpp"

namespace sqg {

class AudioClip;
struct TrackLevelVersion;
class PlaylistTrackData;
namespace render {
class Sprite;
}

// What passes from one scene to the next during a run: the chosen track, its
// chart and music, the game type and the results, plus the cached sprites and
// colours of the loaded skin. Never saved. Plain fields, read and written
// directly by the parts that own them.
class SessionData {
 public:
  void InitValues() { lastSkinLoaded = -1; }

  std::shared_ptr<const AudioClip> clipSongSelected;
  int MaxCombo = 0;
  float Hitrate = 0.0f;
  // Hits per timing grade, followed by the number of misses.
  std::vector<int> ComboStats;
  // The won play's hit timings (press less note time, seconds; negative: early).
  std::vector<float> hitOffsets;
  int songWinStars = 0;
  int songWinCoins = 0;
  int songWinScore = 0;
  // Index of the skin cached below; -1 means none.
  int lastSkinLoaded = -1;
  std::array<std::shared_ptr<render::Sprite>, 3> sprNotes;
  std::shared_ptr<render::Sprite> sprNoteSpecial;
  std::shared_ptr<render::Sprite> sprNoteStar;
  std::array<std::shared_ptr<render::Sprite>, 3> sprBtnStrings;
  std::shared_ptr<render::Sprite> sprBtnStringSpecial;
  std::shared_ptr<render::Sprite> sprGameHud;
  std::shared_ptr<render::Sprite> sprManiaBar;
  std::shared_ptr<render::Sprite> sprSpecialModeBarPick;
  std::array<render::Color, 3> colorParticlesInButtons{};
  render::Color colorParticleSpecialNote{};
  // Once-per-run flags and run counters: they start false and 0.
  bool collectCoinsShowed = false;
  bool instagramFollowShowed = false;
  bool isInterRewardedEarned = false;
  // Set by the results' "Next song": the song list opens with the playable song after
  // `trackSelected` selected.
  bool nextSongRequested = false;
  int songsFinishedOnSession = 0;
  int songsStartedOnSession = 0;
  // Whole calendar days between the previous counted session and this one.
  TimeSpan timeElapsedFromLastSession{0};
  std::shared_ptr<TrackLevelVersion> trackLevelVersion;
  std::shared_ptr<PlaylistTrackData> trackSelected;
  GameTypes gameType = GameTypes::Classic;
  bool experimentLessAds = false;
};

}  // namespace sqg
