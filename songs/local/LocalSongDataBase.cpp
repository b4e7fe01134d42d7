/*
 * Mirrors the saved local songs as track entries and adds new ones to both the save data and the
 * list. A search passes its paths through FilterSearch, then AddSearchedSongs, then FinishSearch,
 * which saves once for the whole batch. A picked file comes as one text answer, is split into
 * fields and is saved at once. Construct must run before the other methods, which use the save
 * data and world unchecked.
 */
#include "songs/local/LocalSongDataBase.hpp"

#include <fmt/format.h>
#include <cstdlib>

#include "engine/core/World.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/LocalSongSaveData.hpp"
#include "songs/local/Mp3Filter.hpp"

namespace sqg {

namespace {

// Empty fields are kept: "a;b;;c" gives "a", "b", "" and "c". The text after the last separator is
// always added, so the result has at least one field even for an empty answer.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

std::string RemoveAll(std::string text, const std::string& part) {
  // The search resumes where the part was cut out, not after it. The part must not be empty, or
  // find would match forever.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

// The seconds field as the dialog writes it ("215.000"); 0 when it does not read.
float ParseDuration(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float value = std::strtof(begin, &end);
  // strtof leaves end at begin when it reads no number. Trailing text is ignored, so "12abc" gives
  // 12.
  return end == begin ? 0.0f : value;
}

}  // namespace

void LocalSongDataBase::Construct(ISaveData& saveData, ITagReader* tagReader, World& world) {
  m_saveData = &saveData;
  m_tagReader = tagReader;
  m_world = &world;
}

void LocalSongDataBase::Info(const std::string& message) const {
  m_world->GetLog().Info(message);
}

void LocalSongDataBase::LoadLocalSongsFromSaveData() {
  // Cleared first, so loading again rebuilds the list instead of doubling it, and a save without a
  // song list leaves it empty.
  m_tracks.clear();
  const auto& songs = m_saveData->PlayerValues().lstLocalSongs;
  if (!songs) return;
  for (const auto& song : *songs) AddTrackToLocalList(song);
}

const TrackListInfo& LocalSongDataBase::AddTrackToLocalList(const LocalSongSaveData& localSong) {
  TrackListInfo info;
  info.internalCode = localSong.code;
  info.trackData = TrackData::CreateLocalTrack(localSong);
  info.fileName = localSong.path;
  m_tracks.push_back(std::move(info));
  // The reference holds only until the list next grows or is replaced; callers that keep the entry
  // copy it.
  return m_tracks.back();
}

const TrackListInfo* LocalSongDataBase::GetTrackListInfo(const std::string& code) const {
  for (const auto& track : m_tracks) {
    // The pointer returned is into m_tracks and ends with the next song added.
    if (track.trackData.Code == code) return &track;
  }
  return nullptr;
}

std::vector<std::string> LocalSongDataBase::KnownPaths() const {
  std::vector<std::string> paths;
  if (!m_saveData->PlayerValues().lstLocalSongs) return paths;
  for (const auto& song : *m_saveData->PlayerValues().lstLocalSongs) paths.push_back(song.path);
  return paths;
}

void LocalSongDataBase::AddMp3sFound(const std::vector<std::string>& mp3Paths,
                                     const std::map<std::string, LocalSongSaveData>& preRead) {
  // If adding throws, FinishSearch is not reached and the list is not marked as searched by this
  // call.
  AddSearchedSongs(FilterSearch(mp3Paths), preRead);
  FinishSearch();
}

std::vector<std::string> LocalSongDataBase::FilterSearch(
    const std::vector<std::string>& mp3Paths) const {
  return Mp3Filter::Filter(mp3Paths, &m_world->GetLog());
}

std::vector<TrackListInfo> LocalSongDataBase::AddSearchedSongs(
    std::span<const std::string> filteredPaths,
    const std::map<std::string, LocalSongSaveData>& preRead) {
  std::vector<TrackListInfo> added;
  for (const auto& path : filteredPaths) {
    // Songs already saved are passed over before any tag is read.
    if (m_saveData->GetLocalSong(path, "") != nullptr) continue;
    const auto read = preRead.find(path);
    // Reading tags here is the slow path, taken for a path that preRead lacks.
    const LocalSongSaveData song =
        read != preRead.end() ? read->second : LocalSongSaveData(path, TagReaderInUse());
    // A short file is not remembered: the next search reads it again.
    if (song.duration <= kMinSearchDuration) continue;
    // The entry is built from the record the save data returns, not from the one read above. It is
    // copied into the result because later additions may move the elements of m_tracks.
    added.push_back(AddTrackToLocalList(m_saveData->AddLocalSong(song)));
  }
  return added;
}

void LocalSongDataBase::FinishSearch() {
  m_saveData->PlayerValues().localListInnited = true;
  m_saveData->Save();
}

std::optional<TrackListInfo> LocalSongDataBase::AddMp3Found(const std::string& response) {
  const auto fields = SplitFields(response);
  // Safe to index without a check, as SplitFields returns at least one field; the later fields are
  // optional and tested by count.
  const std::string& path = fields[0];
  if (path.empty()) return std::nullopt;
  const std::string fileName = fields.size() > 1 ? fields[1] : std::string{};
  // The suffix is removed wherever it occurs, in these two spellings only: "My.mp3.mp3" becomes
  // "My", while "My.Mp3" is unchanged.
  const std::string title = RemoveAll(RemoveAll(fileName, ".mp3"), ".MP3");
  const float duration = fields.size() > 2 ? ParseDuration(fields[2]) : 0.0f;
  const std::string genre = fields.size() > 3 ? fields[3] : std::string{};
  Info(fmt::format("AddNewLocalSong uri:{} name:{} duration:{} style:{}", path, title, duration,
                   genre));
  Info("response: " + response);

  // A song saved before is answered with its existing entry, and nothing is written. If the save
  // data has the song but this list has no entry of its code, the answer is empty.
  if (const auto* saved = m_saveData->GetLocalSong(path, title)) {
    if (const auto* info = GetTrackListInfo(saved->code)) return *info;
    return std::nullopt;
  }
  const LocalSongSaveData song =
      m_saveData->AddLocalSong(LocalSongSaveData(path, title, genre, duration));
  // Saved at once, as a picked song has no FinishSearch after it. No minimum duration applies
  // here, so a duration that reads as 0 is accepted.
  m_saveData->Save();
  return AddTrackToLocalList(song);
}

}  // namespace sqg
