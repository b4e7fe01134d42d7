/*
 * Keeps the codes of the player's songs distinct between files and announces difficulty changes.
 * AddLocalSong checks one new song against the whole list, while MakeLocalCodesUnique repairs a
 * list already stored. Both use CodeTaken to find a clash and replace the code with a hashed one.
 * Neither saves the record.
 */
#include "framework/save/PlayerValues.hpp"

#include <algorithm>
#include <cctype>

namespace sqg {

namespace {

bool SameCodeIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// Whether a song of another file among `songs[0, count)` uses `code`.
bool CodeTaken(const std::vector<LocalSongSaveData>& songs, std::size_t count,
               const LocalSongSaveData& song) {
  // Entries with the same path do not clash, so a file added twice keeps the same code in both
  // entries.
  return std::any_of(songs.begin(), songs.begin() + static_cast<std::ptrdiff_t>(count),
                     [&](const LocalSongSaveData& other) {
                       return other.path != song.path &&
                              SameCodeIgnoringCase(other.code, song.code);
                     });
}

}  // namespace

LocalSongSaveData PlayerValues::AddLocalSong(LocalSongSaveData song) {
  if (!lstLocalSongs) lstLocalSongs.emplace();
  if (CodeTaken(*lstLocalSongs, lstLocalSongs->size(), song))
    song.code = LocalSongSaveData::UniqueCode(song.path);
  lstLocalSongs->push_back(song);
  return song;
}

bool PlayerValues::MakeLocalCodesUnique() {
  if (!lstLocalSongs) return false;
  bool changed = false;
  auto& songs = *lstLocalSongs;
  // Each song is compared only with those before it, so the earliest holder keeps its code. For
  // three files coded "A", "a" and "A", the second and third change.
  for (std::size_t i = 1; i < songs.size(); ++i) {
    if (!CodeTaken(songs, i, songs[i])) continue;
    songs[i].code = LocalSongSaveData::UniqueCode(songs[i].path);
    changed = true;
  }
  return changed;
}

void PlayerValues::DifficultySelected(int value) {
  // Stored before the event, so a listener reading DifficultySelected() gets the new value. The
  // event is raised even when the value is unchanged.
  difficultySelected = value;
  m_onDifficultyChanged.signal.Raise(value);
}

}  // namespace sqg
