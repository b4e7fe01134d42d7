#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sqg {

// Rijndael in its general form with a 256-bit block and a 256-bit key
// (Nb = 8, Nk = 8, 14 rounds, row shifts 1, 3 and 4). This is not AES, whose
// block is fixed at 128 bits, so no crypto library offers it; the stored save
// files of earlier versions need exactly this cipher.
class Rijndael256 {
 public:
  static constexpr std::size_t kBlockSize = 32;
  static constexpr std::size_t kKeySize = 32;
  using Block = std::array<std::uint8_t, kBlockSize>;

  explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);
  // Wipes the round keys.
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = delete;
  Rijndael256& operator=(const Rijndael256&) = delete;

  Block EncryptBlock(const Block& plain) const;
  Block DecryptBlock(const Block& cipher) const;

 private:
  static constexpr int kRounds = 14;
  static constexpr int kColumns = 8;
  // One round key per round plus the initial one, each a whole block.
  std::array<Block, kRounds + 1> m_roundKeys{};
};

}  // namespace sqg
