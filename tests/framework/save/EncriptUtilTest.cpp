/*
 * Checks the cipher from the inside out: first the bare 32-byte block transform against a fixed
 * vector, then whole stored texts through encrypting and decrypting, then those texts against a
 * Python script. Encrypt gives a different result on every call, while EncryptWith takes the salt
 * and IV from the caller, so the tests that need repeatable bytes use the latter. Damaged input
 * has to end in CipherError rather than in a wrong text. Where python3 cannot be run, the script
 * comparison is skipped and the other tests still count.
 */
#include "framework/save/EncriptUtil.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/save/Rijndael256.hpp"

namespace sqg {
namespace {

// Also placed unquoted on the script's command line, so it must not contain characters the shell
// treats specially.
constexpr const char* kPassPhrase = "qwPmtRzvBnaXcoeLyuGdWsiTfH";

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  // Two digits make one byte, so "2b" gives 43; a last digit without a partner is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

template <std::size_t N>
std::array<std::uint8_t, N> ArrayFromHex(const std::string& hex) {
  const auto bytes = FromHex(hex);
  std::array<std::uint8_t, N> out{};
  // Reads exactly N bytes, so the hex text must have at least 2 * N digits; a shorter one would
  // read past the vector.
  std::copy_n(bytes.begin(), N, out.begin());
  return out;
}

// EVP_DecodeBlock counts three bytes for every four characters, padding included, so the '=' signs
// are taken off afterwards. A 128-byte record is 172 characters: 129 is returned, less one '='
// gives 128. The text must have at least two characters.
std::size_t DecodedSize(const std::string& base64) {
  std::string buffer(base64.size(), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()),
                                static_cast<int>(base64.size()));
  const auto padding = static_cast<std::size_t>(std::count(base64.end() - 2, base64.end(), '='));
  return static_cast<std::size_t>(n) - padding;
}

TEST(Rijndael256Test, MatchesPublishedVectorForWideBlockAndKey) {
  const auto key =
      ArrayFromHex<32>("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
  const auto plain =
      ArrayFromHex<32>("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
  const auto expected =
      ArrayFromHex<32>("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
  const Rijndael256 cipher(key);
  // Each direction is held to the fixed vector, because a round trip alone would also pass if both
  // directions shared a mistake.
  EXPECT_EQ(cipher.EncryptBlock(plain), expected);
  EXPECT_EQ(cipher.DecryptBlock(expected), plain);
}

// Plain texts around the block boundary, empty and multi-byte ones; the
// stored size is 64 + 32 * (n / 32 + 1) bytes.
TEST(EncriptUtilTest, RoundTripsAndHasTheStoredSize) {
  const std::string texts[] = {"",
                               std::string(31, 'a'),
                               std::string(32, 'b'),
                               std::string(33, 'c'),
                               "Canción del año — ñandú 🎸",
                               R"({"coins":10,"songsInfo":[]})"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const std::string stored = EncriptUtil::Encrypt(text, kPassPhrase);
    EXPECT_EQ(DecodedSize(stored), 64 + 32 * (text.size() / 32 + 1));
    EXPECT_EQ(EncriptUtil::Decrypt(stored, kPassPhrase), text);
  }
}

TEST(EncriptUtilTest, FreshSaltAndIvEveryTime) {
  const auto first = EncriptUtil::Encrypt("same text", kPassPhrase);
  const auto second = EncriptUtil::Encrypt("same text", kPassPhrase);
  EXPECT_NE(first, second);
  EXPECT_EQ(EncriptUtil::Decrypt(first, kPassPhrase), EncriptUtil::Decrypt(second, kPassPhrase));
}

TEST(EncriptUtilTest, WrongPassPhraseNeverYieldsTheText) {
  // A wrong key fails the padding check nearly always; in the rare case the
  // padding happens to check out, the text is still not the original.
  for (int i = 0; i < 8; ++i) {
    const auto stored = EncriptUtil::Encrypt(R"({"coins":5})", kPassPhrase);
    try {
      EXPECT_NE(EncriptUtil::Decrypt(stored, "AnotherPassPhraseEntirely"), R"({"coins":5})");
    } catch (const CipherError&) {
    }
  }
  // 100 bytes fill four blocks. Garbage that passes the padding check by chance would still have
  // to be valid UTF-8, so here the exception can be demanded outright.
  const auto stored = EncriptUtil::Encrypt(std::string(100, 'x'), kPassPhrase);
  EXPECT_THROW(EncriptUtil::Decrypt(stored, "wrong"), CipherError);
}

TEST(EncriptUtilTest, RejectsDamagedInput) {
  EncriptUtil::Bytes32 salt{};
  EncriptUtil::Bytes32 iv{};
  const std::string valid = EncriptUtil::EncryptWith("hello", kPassPhrase, salt, iv);
  std::string flipped = valid;
  flipped[100] = flipped[100] == 'A' ? 'B' : 'A';  // inside the last block: breaks its padding
  // "hello" is stored as 96 bytes, or 128 characters without any '='. Cutting one character leaves
  // 127, not a multiple of four; 84 characters decode to 63 bytes, one less than salt and IV need;
  // four more characters make 99 bytes, which leaves 35 after the salt and IV, not a multiple of
  // 32.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not base64", "@@@@not base64@@@@"},
      {"missing padding", valid.substr(0, valid.size() - 1)},
      {"too short", valid.substr(0, 84)},
      {"not whole blocks", valid + "AAAA"},
      {"bad padding", flipped},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(EncriptUtil::Decrypt(c.text, kPassPhrase), CipherError);
  }
  // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it. Key and padding are right
  // here, so only the check of the decrypted text can throw.
  const std::string invalidUtf8 =
      EncriptUtil::EncryptWith("\xC3\x28 broken", kPassPhrase, salt, iv);
  EXPECT_THROW(EncriptUtil::Decrypt(invalidUtf8, kPassPhrase), CipherError);
}

// The reference script implements the cipher independently from the
// algorithm description; both directions must agree on fixed vectors.
class ReferenceScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "python3 not available";
    const char* source = std::getenv("SQG_SOURCE_DIR");
    m_script =
        std::filesystem::path(source ? source : ".") / "tests/framework/save/rijndael256_check.py";
    m_folder =
        std::filesystem::temp_directory_path() / ("sqg_cipher_ref_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  // Runs after a skipped SetUp too; m_folder is then still an empty path and nothing is removed.
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Run(const std::string& arguments, const std::string& input) {
    const auto in = m_folder / "in.txt";
    const auto out = m_folder / "out.txt";
    // The temporary stream closes at the end of this statement, so the input is fully on disk
    // before the script opens it.
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "python3 '" + m_script.string() + "' " + arguments + " < '" +
                                in.string() + "' > '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream result(out, std::ios::binary);
    std::stringstream buffer;
    buffer << result.rdbuf();
    return buffer.str();
  }

  std::filesystem::path m_script;
  std::filesystem::path m_folder;
};

TEST_F(ReferenceScriptTest, AgreesInBothDirections) {
  const std::string saltHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  const std::string ivHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f00112233445566778899aabbccddeeff";
  const std::string plain = R"({"coins":120,"name":"Señorita","songsInfo":[{"code":"rock_01"}]})";
  const auto ours = EncriptUtil::EncryptWith(plain, kPassPhrase, ArrayFromHex<32>(saltHex),
                                             ArrayFromHex<32>(ivHex));
  EXPECT_EQ(Run("encrypt --passphrase " + std::string(kPassPhrase) + " --salt " + saltHex +
                    " --iv " + ivHex,
                plain),
            ours);

  const std::string theirs =
      Run("encrypt --passphrase OtherPhrase --salt " + ivHex + " --iv " + saltHex,
          std::string(64, 'z'));
  EXPECT_EQ(EncriptUtil::Decrypt(theirs, "OtherPhrase"), std::string(64, 'z'));
  // Only the pass phrase is handed over, so the script has to take the salt and IV from the stored
  // text itself.
  EXPECT_EQ(Run("decrypt --passphrase " + std::string(kPassPhrase),
                EncriptUtil::Encrypt(plain, kPassPhrase)),
            plain);
}

}  // namespace
}  // namespace sqg
