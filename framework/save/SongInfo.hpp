#pragma once

#include <string>
#include <vector>

namespace sqg {

// Saved results of one built-in song, one slot per difficulty
// (0 easy, 1 medium, 2 hard). Field names are the stored JSON keys.
class SongInfo {
 public:
  static constexpr int kDifficulties = 3;

  SongInfo();
  explicit SongInfo(std::string songCode);

  const std::string& Code() const { return code; }
  void Code(const std::string& value) { code = value; }
  std::vector<int>& Score() { return score; }
  const std::vector<int>& Score() const { return score; }
  std::vector<int>& Stars() { return stars; }
  const std::vector<int>& Stars() const { return stars; }
  std::vector<float>& Hitrate() { return hitrate; }
  const std::vector<float>& Hitrate() const { return hitrate; }

  // A song with any result is unlocked, whatever the stored flag says.
  bool IsUnlocked() const { return isUnlocked || HasData(); }
  void IsUnlocked(bool value) { isUnlocked = value; }
  bool HasData() const;
  int TotalStars() const;
  int TotalScore() const;
  float TotalHitRate() const;

  std::string code;
  std::vector<int> score;
  std::vector<int> stars;
  std::vector<float> hitrate;
  bool isUnlocked = false;
};

}  // namespace sqg
