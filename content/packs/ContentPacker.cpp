/*
 * Packs songs and scenes into package files under one output folder, and keeps in memory the two
 * catalogues that describe them. Adding either turns the input into keyed blocks of bytes, which
 * WritePackage joins into one file, written at once, while noting where each block lies and its
 * SHA-256. The catalogues start from what the folder already holds and reach the disk only through
 * Write, so Write has to follow the last change.
 */
#include "content/packs/ContentPacker.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/charts/ChartLoader.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/content/ContentCache.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

std::vector<std::byte> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read " + path.string());
  // Stream buffer iterators take the bytes as they are, where formatted reading would skip
  // whitespace. The extra parentheses stop the line from declaring a function.
  std::vector<char> chars((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

std::vector<std::byte> TextBytes(const std::string& text) {
  std::vector<std::byte> bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

// The temporary file sits beside its target, so the rename stays within one filesystem. The inner
// block closes the stream, flushing it, before the file changes its name.
void WriteFileAtomically(const fs::path& path, const void* data, std::size_t size) {
  fs::create_directories(path.parent_path());
  fs::path part = path;
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) throw std::runtime_error("Cannot write " + part.string());
  }
  fs::rename(part, path);
}

}  // namespace

ContentPacker::ContentPacker(fs::path outDir) : m_outDir(std::move(outDir)) {
  if (fs::exists(m_outDir / AddressableSystem::kCatalogueFile)) {
    m_catalogue = ContentCatalogue::LoadFile(m_outDir / AddressableSystem::kCatalogueFile);
  }
  if (fs::exists(m_outDir / SongDataBase::kFileName))
    m_songs = SongDataBase::LoadFile(m_outDir / SongDataBase::kFileName);
}

void ContentPacker::AddSong(const TrackListInfo& track, const fs::path& music,
                            const std::array<fs::path, 3>& charts) {
  const TrackData& data = track.trackData;
  // The code becomes the package's file name, so a slash, which would place it in a subfolder, is
  // refused before anything is read or written.
  if (!ContentCatalogue::IsSafeRelativePath(track.internalCode) ||
      track.internalCode.find('/') != std::string::npos) {
    throw std::runtime_error("Bad song code: " + track.internalCode);
  }
  std::vector<Asset> assets;
  assets.push_back({data.GetFileSystemPath(), ContentKind::AudioClip, ReadBytes(music)});
  const ChartLoader loader;
  for (int d = 0; d < 3; ++d) {
    std::vector<std::byte> chart = ReadBytes(charts[static_cast<std::size_t>(d)]);
    // The parsed result is dropped; the call is made for the exception a bad chart raises. That
    // happens before WritePackage, so both catalogues and the old package stay as they were. The
    // package gets the chart's original bytes.
    loader.Parse(std::string_view(reinterpret_cast<const char*>(chart.data()), chart.size()));
    assets.push_back({data.GetDifficultySOLevelPath(d), ContentKind::Chart, std::move(chart)});
  }
  assets.push_back({TrackListInfo::GetPath(track.internalCode), ContentKind::Data,
                    TextBytes(nlohmann::json(track).dump(2))});
  WritePackage("songs/" + track.internalCode + ".pack", assets);

  auto& tracks = m_songs.MutableTracks();
  const auto same = std::ranges::find(tracks, track.internalCode, &TrackListInfo::internalCode);
  if (same != tracks.end()) {
    *same = track;
  } else {
    tracks.push_back(track);
  }
}

void ContentPacker::PutFirst(const std::vector<std::string>& codes) {
  // A song's rank is its index in codes, or codes.size() when it isn't listed. With codes {b, a},
  // tracks x, a, y, b rank 2, 1, 2, 0 and end up as b, a, x, y; x and y tie, so only a stable sort
  // keeps their order.
  auto rank = [&](const TrackListInfo& t) {
    return static_cast<std::size_t>(std::ranges::find(codes, t.internalCode) - codes.begin());
  };
  std::ranges::stable_sort(m_songs.MutableTracks(), {}, rank);
}

void ContentPacker::AddScene(const std::string& sceneName) {
  const std::string text = nlohmann::json{{"scene", sceneName}}.dump();
  WritePackage("scenes/" + sceneName + ".pack", {{CustomScene::GetAddressableSceneUri(sceneName),
                                                  ContentKind::Scene, TextBytes(text)}});
}

// Copies everything except this package and its entries into a new catalogue. An unknown name
// therefore changes nothing.
void ContentPacker::RemovePackage(const std::string& file) {
  ContentCatalogue kept;
  for (const auto& [name, package] : m_catalogue.Packages()) {
    if (name != file) kept.AddPackage(package);
  }
  for (const auto& [key, entry] : m_catalogue.Entries()) {
    if (entry.package != file) kept.AddEntry(entry);
  }
  m_catalogue = std::move(kept);
}

void ContentPacker::WritePackage(const std::string& file, const std::vector<Asset>& assets) {
  // All keys are checked before RemovePackage runs, so a bad one throws while the catalogue is
  // still intact.
  for (const Asset& asset : assets) {
    if (!ContentCatalogue::IsSafeRelativePath(asset.key))
      throw std::runtime_error("Unsafe key: " + asset.key);
  }
  // Clears the old entries first, so an asset the new package no longer has leaves no entry
  // behind.
  RemovePackage(file);
  std::vector<std::byte> bytes;
  for (const Asset& asset : assets) {
    // The entry must be built before the append, because the current length is the asset's offset.
    // Assets of 100 and 40 bytes get offsets 0 and 100 in a package of 140.
    ContentEntry entry{asset.key,
                       asset.kind,
                       file,
                       bytes.size(),
                       asset.bytes.size(),
                       ContentCache::Sha256(asset.bytes.data(), asset.bytes.size())};
    bytes.insert(bytes.end(), asset.bytes.begin(), asset.bytes.end());
    m_catalogue.AddEntry(std::move(entry));
  }
  WriteFileAtomically(m_outDir / fs::path(file), bytes.data(), bytes.size());
  m_catalogue.AddPackage({file, bytes.size(), ContentCache::Sha256(bytes.data(), bytes.size())});
}

void ContentPacker::Write() {
  const std::string catalogue = m_catalogue.ToJson().dump(1) + "\n";
  WriteFileAtomically(m_outDir / AddressableSystem::kCatalogueFile, catalogue.data(),
                      catalogue.size());
  const std::string songs = m_songs.ToJson();
  WriteFileAtomically(m_outDir / SongDataBase::kFileName, songs.data(), songs.size());
}

}  // namespace sqg
