/*
 * Opens an audio file with TagLib and turns its tags and audio properties into an AudioTags. All
 * the work happens in ReadOrThrow; Read turns its exceptions into an empty optional, while the
 * single-value getters let them through. Nothing is cached, so a caller that wants several values
 * of one file parses it once with Read.
 */
#include "engine/audio/TagReader.hpp"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <filesystem>
#include <stdexcept>

namespace sqg {

namespace {

std::string ToUtf8(const TagLib::String& text) {
  return text.to8Bit(true);
}

}  // namespace

AudioTags TagReader::ReadOrThrow(const std::string& path) const {
  std::error_code ec;
  // The error code overload reports a missing path as false instead of throwing its own exception,
  // and folders are turned away here too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw std::runtime_error("Cannot open audio file: " + path);
  }
  const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  if (file.isNull()) {
    throw std::runtime_error("Not a readable audio file: " + path);
  }
  AudioTags tags;
  if (const TagLib::Tag* tag = file.tag(); tag != nullptr) {
    tags.title = ToUtf8(tag->title());
    // The property map keeps several genres apart; tag->genre() would join them.
    const TagLib::PropertyMap properties = file.file()->properties();
    const auto genres = properties.find("GENRE");
    if (genres != properties.end() && !genres->second.isEmpty()) {
      tags.genre = ToUtf8(genres->second.front());
    } else {
      // Also reached when the property map has GENRE with an empty list, on which front() must not
      // be called.
      tags.genre = ToUtf8(tag->genre());
    }
  }
  const TagLib::AudioProperties* audio = file.audioProperties();
  // TagLib picks the file type by extension and accepts junk as a file with
  // no frames; a file without a sample rate holds no audio.
  if (audio == nullptr || audio->sampleRate() <= 0) {
    throw std::runtime_error("No audio found in " + path);
  }
  tags.duration = static_cast<float>(audio->lengthInMilliseconds()) / 1000.0f;
  return tags;
}

std::optional<AudioTags> TagReader::Read(const std::string& path, std::string* error) const {
  try {
    return ReadOrThrow(path);
  } catch (const std::exception& e) {
    if (error != nullptr) {
      *error = e.what();
    }
    return std::nullopt;
  }
}

std::string TagReader::Title(const std::string& path) const {
  return ReadOrThrow(path).title;
}

std::string TagReader::FirstGenre(const std::string& path) const {
  return ReadOrThrow(path).genre;
}

float TagReader::Duration(const std::string& path) const {
  return ReadOrThrow(path).duration;
}

}  // namespace sqg
