/*
 * Turns text into a self-contained Base64 string under a pass phrase, and back. Encrypt draws a
 * random salt and initialisation vector and hands them to EncryptWith, which derives the key, pads
 * the text and chains the blocks. The salt and vector travel in front of the cipher text, so
 * Decrypt needs only the pass phrase to derive the same key and undo the steps in reverse. Failed
 * checks in either direction throw CipherError, so no partial result is returned.
 */
#include "framework/save/EncriptUtil.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <vector>

#include "framework/save/Rijndael256.hpp"

namespace sqg {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Block = Rijndael256::Block;
// 32 bytes, as for the salt and vector. AES fixes its block at 16 bytes, so a stock AES-256
// routine cannot read or write this format.
constexpr std::size_t kBlock = Rijndael256::kBlockSize;

// Zeroes the derived key when it goes out of scope, error or not.
struct DerivedKey {
  EncriptUtil::Bytes32 bytes{};
  ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Fills key in place, so this function leaves no other copy of it. The salt must point to at least
// kBytes readable bytes. The same pass phrase and salt give the same key, which is what lets
// Decrypt rebuild it.
void DeriveKey(std::string_view passPhrase, const std::uint8_t* salt, DerivedKey& key) {
  if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt,
                             static_cast<int>(EncriptUtil::kBytes),
                             EncriptUtil::DerivationIterations, static_cast<int>(key.bytes.size()),
                             key.bytes.data()) != 1) {
    throw CipherError("Key derivation failed");
  }
}

std::string ToBase64(const Bytes& bytes) {
  // Every 3 bytes, or a shorter rest, become 4 characters: 96 bytes give 128. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Standard Base64 with "=" padding; white space between characters is
// skipped, anything else that is not of the alphabet is refused.
Bytes FromBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    compact.push_back(c);
  }
  const auto padStart = compact.find('=');
  // Counts everything from the first "=" to the end, so a "=" in the middle gives either too long
  // a padding or one holding other characters, and both are refused below.
  const std::size_t padding = padStart == std::string::npos ? 0 : compact.size() - padStart;
  const bool validChars = std::all_of(
      compact.begin(), compact.begin() + static_cast<std::ptrdiff_t>(compact.size() - padding),
      IsBase64Char);
  const bool validPadding =
      padding <= 2 && std::all_of(compact.end() - static_cast<std::ptrdiff_t>(padding),
                                  compact.end(), [](char c) { return c == '='; });
  if (compact.size() % 4 != 0 || !validChars || !validPadding)
    throw CipherError("Invalid Base64 text");
  Bytes bytes(compact.size() / 4 * 3);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                      static_cast<int>(compact.size()));
  if (decoded < 0) throw CipherError("Invalid Base64 text");
  // EVP_DecodeBlock counts padding characters as decoded zero bytes. "QQ==" reports 3 bytes, and
  // taking off the padding of 2 leaves the 1 real byte.
  bytes.resize(static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

// Reads the sequence length from the lead byte, then gathers 6 bits from each continuation byte.
// Empty input is valid.
bool IsValidUtf8(const Bytes& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    // Must precede the loop below, which would otherwise read past the end when the last sequence
    // is cut short.
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by sequence length. The bytes C0 AF decode to 0x2F, below the minimum of 0x80 for
    // two bytes, and are refused.
    if (codePoint < kMinimum[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Copies one block; the caller makes sure that kBlock bytes are readable from data.
Block BlockAt(const std::uint8_t* data) {
  Block block;
  std::copy_n(data, kBlock, block.begin());
  return block;
}

}  // namespace

std::string EncriptUtil::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  // Fresh values on each call make the same text and pass phrase give a different result each
  // time.
  const Bytes32 salt = Generate256BitsOfRandomEntropy();
  const Bytes32 iv = Generate256BitsOfRandomEntropy();
  return EncryptWith(plainText, passPhrase, salt, iv);
}

std::string EncriptUtil::EncryptWith(std::string_view plainText, std::string_view passPhrase,
                                     const Bytes32& salt, const Bytes32& iv) {
  DerivedKey key;
  DeriveKey(passPhrase, salt.data(), key);
  const Rijndael256 cipher(key.bytes);

  // PKCS #7: always 1..32 bytes of padding, so a whole block when the text
  // already fills its last block.
  const std::size_t padding = kBlock - plainText.size() % kBlock;
  // 40 bytes get 24 bytes of value 24, making 64; an empty text gets 32 bytes of value 32. The
  // padding length can therefore be read from the last byte.
  Bytes padded(plainText.begin(), plainText.end());
  padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));

  // Decrypt finds these parts by position: salt at 0, vector at 32, cipher text from 64. Changing
  // the order makes existing stored texts unreadable.
  Bytes stored(salt.begin(), salt.end());
  stored.insert(stored.end(), iv.begin(), iv.end());
  Block chain = iv;
  for (std::size_t offset = 0; offset < padded.size(); offset += kBlock) {
    Block block = BlockAt(&padded[offset]);
    // Each block is mixed with the previous cipher block, the first with the vector, so equal
    // plain blocks do not give equal cipher blocks.
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
    chain = cipher.EncryptBlock(block);
    stored.insert(stored.end(), chain.begin(), chain.end());
  }
  OPENSSL_cleanse(padded.data(), padded.size());
  return ToBase64(stored);
}

std::string EncriptUtil::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  const Bytes stored = FromBase64(cipherText);
  // At least 96 bytes: salt, vector and one block, since even an empty text is padded to a block.
  // This keeps the fixed offsets and plain.back() below within bounds.
  if (stored.size() < 2 * kBytes + kBlock) throw CipherError("Cipher text is too short");
  if ((stored.size() - 2 * kBytes) % kBlock != 0)
    throw CipherError("Cipher text is not a whole number of blocks");

  DerivedKey key;
  DeriveKey(passPhrase, stored.data(), key);
  const Rijndael256 cipher(key.bytes);

  Bytes plain;
  plain.reserve(stored.size() - 2 * kBytes);
  Block chain = BlockAt(&stored[kBytes]);
  for (std::size_t offset = 2 * kBytes; offset < stored.size(); offset += kBlock) {
    const Block block = BlockAt(&stored[offset]);
    Block decoded = cipher.DecryptBlock(block);
    for (std::size_t i = 0; i < kBlock; ++i) decoded[i] ^= chain[i];
    plain.insert(plain.end(), decoded.begin(), decoded.end());
    // The chain takes the cipher block as read, not the decoded one, matching what EncryptWith
    // mixed in.
    chain = block;
  }

  const std::uint8_t padding = plain.back();
  // The range test comes first, so the iterator arithmetic cannot step before the start of plain,
  // which holds at least one block.
  const bool paddingValid =
      padding >= 1 && padding <= kBlock &&
      std::all_of(plain.end() - padding, plain.end(), [&](std::uint8_t b) { return b == padding; });
  if (!paddingValid) throw CipherError("Padding is invalid and cannot be removed");
  plain.resize(plain.size() - padding);
  // Under a wrong pass phrase the last byte can happen to look like valid padding, for instance a
  // single 1; this check then rejects most of what is left.
  if (!IsValidUtf8(plain)) throw CipherError("Deciphered text is not valid UTF-8");
  return std::string(plain.begin(), plain.end());
}

EncriptUtil::Bytes32 EncriptUtil::Generate256BitsOfRandomEntropy() {
  Bytes32 bytes{};
  // RAND_bytes returns 1 only on success; any other result means the bytes must not be used.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw CipherError("Random generator failed");
  return bytes;
}

}  // namespace sqg
