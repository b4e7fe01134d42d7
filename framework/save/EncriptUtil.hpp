#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sqg {

// Why a text could not be deciphered (bad Base64, wrong length, bad padding
// under a wrong pass phrase, invalid UTF-8) or enciphered.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Enciphers the save file's text. The stored form is the Base64 text of
// salt (32 bytes) + initialisation vector (32 bytes) + cipher text, where the
// key is PBKDF2-HMAC-SHA1 of the pass phrase over the salt (1000 iterations,
// 32 bytes) and the cipher is Rijndael-256 in CBC mode with PKCS #7 padding.
// A plain text of n bytes thus decodes to 64 + 32 * (n / 32 + 1) bytes.
class EncriptUtil {
 public:
  static constexpr int Keysize = 256;
  static constexpr int DerivationIterations = 1000;
  static constexpr std::size_t kBytes = Keysize / 8;
  using Bytes32 = std::array<std::uint8_t, kBytes>;

  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

  // Encrypt with a given salt and initialisation vector instead of fresh
  // random ones: for test vectors and tools only, never for stored data.
  static std::string EncryptWith(std::string_view plainText, std::string_view passPhrase,
                                 const Bytes32& salt, const Bytes32& iv);

 private:
  static Bytes32 Generate256BitsOfRandomEntropy();
};

}  // namespace sqg
