#pragma once

#include <string>

namespace sqg {

class ITagReader;

// One of the player's own songs. Field names are the stored JSON keys.
class LocalSongSaveData {
 public:
  LocalSongSaveData() = default;
  // An empty or blank name becomes the file name from the path, where "%2F"
  // also separates folders, without ".mp3"/".MP3".
  LocalSongSaveData(const std::string& songPath, const std::string& songName,
                    const std::string& songStyle, float songDuration);
  // Name, style and duration come from the file's tags; an empty title falls
  // back to the file name (split at "/" only). When reading the tags fails,
  // the name becomes the whole path and the other fields keep what was set.
  LocalSongSaveData(const std::string& songPath, const ITagReader& tagReader);

  // The readable code of a path (blanks become "_") followed by "_" and the
  // first 8 hex digits of the path's SHA-256: what a song gets when another
  // file already has its readable code.
  static std::string UniqueCode(const std::string& songPath);

  std::string code;
  std::string path;
  float duration = 0.0f;
  std::string name;
  std::string style;
};

}  // namespace sqg
