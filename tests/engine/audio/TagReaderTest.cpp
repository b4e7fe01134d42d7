/*
 * Checks TagReader against audio files made on the spot. Each test encodes short click tracks or
 * writes raw bytes into a temporary directory, sets tags through TagLib where they matter, and
 * then reads the files back by path. The TagLib file objects live in inner blocks, so they are
 * closed before the reader opens the same files. On failure Read returns an empty optional and
 * fills the error string, while Title throws.
 */
#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>

#include "engine/audio/TagReader.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::TempAudioDir;

TEST(TagReader, ReadsTitleFirstGenreAndDurationOfMp3AndOgg) {
  TempAudioDir dir;
  const test::ClickTrack track{44100, 2, 3.0, {1.0}};
  test::WriteClickTrack(dir / "song.mp3", test::kMp3, track);
  test::WriteClickTrack(dir / "song.ogg", test::kOgg, track);
  {
    TagLib::MPEG::File mp3((dir / "song.mp3").c_str());
    TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag(true);
    tag->setTitle(TagLib::String("Canción ünö", TagLib::String::UTF8));
    auto* genre = new TagLib::ID3v2::TextIdentificationFrame(
        "TCON", TagLib::String::UTF8);  // owned by the tag
    genre->setText(TagLib::StringList().append("Rock").append("Blues"));
    tag->addFrame(genre);
    ASSERT_TRUE(mp3.save());
    TagLib::Ogg::Vorbis::File ogg((dir / "song.ogg").c_str());
    ogg.tag()->setTitle("Ogg song");
    ogg.tag()->addField("GENRE", "Jazz");
    // The false keeps the fields already there; by default addField replaces them, which would
    // leave only Funk. The file holds Jazz and then Funk, so the reader has to pick the first.
    ogg.tag()->addField("GENRE", "Funk", false);
    ASSERT_TRUE(ogg.save());
  }
  const TagReader reader;
  const auto mp3 = reader.Read((dir / "song.mp3").string());
  ASSERT_TRUE(mp3.has_value());
  EXPECT_EQ(mp3->title, "Canción ünö");
  EXPECT_EQ(mp3->genre, "Rock");
  // MP3 audio comes in frames of 1152 samples, about 0.026 s at 44100 Hz, so the length can only
  // be close to 3 s.
  EXPECT_NEAR(mp3->duration, 3.0f, 0.05f);

  const auto ogg = reader.Read((dir / "song.ogg").string());
  ASSERT_TRUE(ogg.has_value());
  EXPECT_EQ(reader.Title((dir / "song.ogg").string()), "Ogg song");
  EXPECT_EQ(reader.FirstGenre((dir / "song.ogg").string()), "Jazz");
  EXPECT_NEAR(reader.Duration((dir / "song.ogg").string()), 3.0f, 0.05f);
}

TEST(TagReader, FileWithoutTagsHasEmptyTextAndItsDuration) {
  TempAudioDir dir;
  test::WriteClickTrack(dir / "plain.mp3", test::kMp3, {44100, 1, 2.0, {}});
  const auto tags = TagReader().Read((dir / "plain.mp3").string());
  ASSERT_TRUE(tags.has_value());
  EXPECT_EQ(tags->title, "");
  EXPECT_EQ(tags->genre, "");
  EXPECT_NEAR(tags->duration, 2.0f, 0.05f);
}

TEST(TagReader, InvalidUtf8InATagComesBackAsValidText) {
  TempAudioDir dir;
  test::WriteClickTrack(dir / "bad.mp3", test::kMp3, {44100, 1, 1.0, {}});
  {
    TagLib::MPEG::File mp3((dir / "bad.mp3").c_str());
    // A raw ID3v2.4 TIT2 frame declaring UTF-8 but holding broken bytes.
    const char payload[] =
        "\x03"
        "ab\xff\xc3"
        "c";
    // A frame is its four-letter id, a four-byte size, two flag bytes and the payload. The size
    // leaves out the literal's closing null: 6 bytes here. The payload is split into several
    // literals because a hex escape swallows every hex digit after it, and a, b and c are hex
    // digits.
    TagLib::ByteVector frame("TIT2");
    frame.append(TagLib::ByteVector::fromUInt(sizeof(payload) - 1));
    frame.append(TagLib::ByteVector(2, '\0'));
    frame.append(TagLib::ByteVector(payload, sizeof(payload) - 1));
    mp3.ID3v2Tag(true)->addFrame(
        new TagLib::ID3v2::TextIdentificationFrame(frame));  // owned by the tag
    ASSERT_TRUE(mp3.save());
  }
  std::string error;
  const auto tags = TagReader().Read((dir / "bad.mp3").string(), &error);
  ASSERT_TRUE(tags.has_value()) << error;
  // TagLib drops text it cannot decode; whatever comes back is valid UTF-8.
  EXPECT_TRUE(TagLib::String(tags->title, TagLib::String::UTF8).to8Bit(true) == tags->title);
}

TEST(TagReader, ReportsFailuresWithoutThrowingFromRead) {
  TempAudioDir dir;
  test::WriteBytes(dir / "noise.mp3", std::vector<char>(5000, 'x'));
  test::WriteBytes(dir / "empty.mp3", {});
  const TagReader reader;
  for (const std::string& path : {(dir / "missing.mp3").string(), (dir / "noise.mp3").string(),
                                  (dir / "empty.mp3").string()}) {
    // Declared anew for each path, so the message of one failure cannot pass the check for the
    // next.
    std::string error;
    EXPECT_FALSE(reader.Read(path, &error).has_value()) << path;
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(reader.Title(path), std::runtime_error);
  }
}

}  // namespace
}  // namespace sqg
