/*
 * Enciphers and deciphers single 32-byte blocks under a 32-byte key. The constructor expands the
 * key into fifteen round keys, which both directions then only read, so one object can serve many
 * blocks. Deciphering undoes the enciphering steps in reverse order with the same round keys,
 * using the inverse table, shift direction and matrix. The substitution tables are computed at
 * compile time. Splitting longer data into blocks, chaining and padding are up to the caller.
 */
#include "framework/save/Rijndael256.hpp"

#include <openssl/crypto.h>

namespace sqg {
namespace {

// The block is a 4 x 8 state stored column by column: byte (row r, column c)
// is at index r + 4c, exactly the order of the input bytes.
constexpr int kRows = 4;
constexpr int kColumns = 8;
// Row r moves left by this many columns (the offsets for an eight-column block).
constexpr std::array<int, kRows> kShift{0, 1, 3, 4};

// Multiplies by two in GF(2^8). The shift happens in int and the cast drops bit 8, which the 0x1b
// makes up for: 0x80 becomes 0x1b, while 0x40 simply becomes 0x80.
constexpr std::uint8_t XTime(std::uint8_t x) {
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication in which adding is XOR, so nothing carries: for 3 times 3 the
// product takes 3, then a doubled to 6, giving 5.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if ((b & 1) != 0) product ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return product;
}

struct SBoxes {
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> inverse{};
};

// The S-box from its definition: the multiplicative inverse in GF(2^8)
// followed by the affine map with constant 0x63.
constexpr SBoxes MakeSBoxes() {
  SBoxes boxes;
  for (int value = 0; value < 256; ++value) {
    // In GF(2^8), x^254 is the inverse of x (and 0 maps to 0).
    std::uint8_t inverse = 1;
    std::uint8_t power = static_cast<std::uint8_t>(value);
    // Square and multiply: 254 is binary 11111110, so the first power is skipped and x^2, x^4 up
    // to x^128 are multiplied together, their exponents adding up to 254.
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
      if ((exponent & 1) != 0) inverse = Multiply(inverse, power);
      power = Multiply(power, power);
    }
    if (value == 0) inverse = 0;
    std::uint8_t result = 0x63;
    // Each output bit is the XOR of five bits of the inverse, wrapping past bit 7, and the
    // matching bit of 0x63. Value 0 has all sums zero, so it maps to 0x63.
    for (int bit = 0; bit < 8; ++bit) {
      const int sum =
          ((inverse >> bit) ^ (inverse >> ((bit + 4) % 8)) ^ (inverse >> ((bit + 5) % 8)) ^
           (inverse >> ((bit + 6) % 8)) ^ (inverse >> ((bit + 7) % 8))) &
          1;
      result = static_cast<std::uint8_t>(result ^ (sum << bit));
    }
    boxes.forward[static_cast<std::size_t>(value)] = result;
    // The mapping is one to one, so the 256 passes fill each inverse slot exactly once.
    boxes.inverse[result] = static_cast<std::uint8_t>(value);
  }
  return boxes;
}

constexpr SBoxes kSBoxes = MakeSBoxes();

using Block = Rijndael256::Block;

// XOR undoes itself, so both directions share this step.
void AddRoundKey(Block& state, const Block& key) {
  for (std::size_t i = 0; i < state.size(); ++i) state[i] ^= key[i];
}

void SubBytes(Block& state, const std::array<std::uint8_t, 256>& box) {
  for (auto& byte : state) byte = box[byte];
}

void ShiftRows(Block& state, bool inverse) {
  const Block before = state;
  for (int row = 1; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // In row 2, shifted by 3, column 6 takes its byte from column 1, and the inverse sends it
      // back: (1 + 8 - 3) % 8 = 6. Adding kColumns keeps the left operand of % from going
      // negative.
      const int shifted = inverse ? (column + kColumns - kShift[row]) % kColumns
                                  : (column + kShift[row]) % kColumns;
      state[static_cast<std::size_t>(row + kRows * column)] =
          before[static_cast<std::size_t>(row + kRows * shifted)];
    }
  }
}

void MixColumns(Block& state, const std::array<std::uint8_t, 4>& matrix) {
  for (int column = 0; column < kColumns; ++column) {
    std::uint8_t* c = &state[static_cast<std::size_t>(kRows * column)];
    // The column is overwritten row by row, so the sums must read from a copy.
    const std::array<std::uint8_t, 4> a{c[0], c[1], c[2], c[3]};
    for (int row = 0; row < kRows; ++row) {
      std::uint8_t sum = 0;
      // The four values are the matrix's first row, and each later row is that row rotated right
      // by one: row 1 of kMix is 01 02 03 01.
      for (int k = 0; k < kRows; ++k)
        sum ^= Multiply(matrix[static_cast<std::size_t>((k - row + 4) % 4)],
                        a[static_cast<std::size_t>(k)]);
      c[row] = sum;
    }
  }
}

constexpr std::array<std::uint8_t, 4> kMix{0x02, 0x03, 0x01, 0x01};
constexpr std::array<std::uint8_t, 4> kInverseMix{0x0e, 0x0b, 0x0d, 0x09};

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key) {
  // Key schedule for Nk = 8: one 4-byte word per column, Nb * (Nr + 1) words.
  constexpr int kKeyWords = 8;
  constexpr int kTotalWords = kColumns * (kRounds + 1);
  std::array<std::array<std::uint8_t, 4>, kTotalWords> words{};
  for (int i = 0; i < kKeyWords; ++i) {
    for (int b = 0; b < 4; ++b)
      words[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)] =
          key[static_cast<std::size_t>(4 * i + b)];
  }
  std::uint8_t roundConstant = 0x01;
  // Every word is the word eight places back XORed with temp, which is the previous word,
  // transformed at each fourth step. The 120 words make 15 round keys of 8.
  for (int i = kKeyWords; i < kTotalWords; ++i) {
    auto temp = words[static_cast<std::size_t>(i - 1)];
    if (i % kKeyWords == 0) {
      temp = {kSBoxes.forward[temp[1]], kSBoxes.forward[temp[2]], kSBoxes.forward[temp[3]],
              kSBoxes.forward[temp[0]]};
      temp[0] ^= roundConstant;
      // The constant is used 14 times, so it passes 0x80 and must continue with 0x1b; a plain
      // shift would leave zero from the ninth use on.
      roundConstant = XTime(roundConstant);
    } else if (i % kKeyWords == 4) {
      for (auto& b : temp) b = kSBoxes.forward[b];
    }
    for (int b = 0; b < 4; ++b) {
      words[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)] =
          words[static_cast<std::size_t>(i - kKeyWords)][static_cast<std::size_t>(b)] ^
          temp[static_cast<std::size_t>(b)];
    }
  }
  for (int round = 0; round <= kRounds; ++round) {
    for (int column = 0; column < kColumns; ++column) {
      for (int b = 0; b < 4; ++b) {
        m_roundKeys[static_cast<std::size_t>(round)][static_cast<std::size_t>(4 * column + b)] =
            words[static_cast<std::size_t>(round * kColumns + column)][static_cast<std::size_t>(b)];
      }
    }
  }
  // A plain memset on an array about to go out of scope may be optimized away; this call is not.
  OPENSSL_cleanse(words.data(), sizeof(words));
}

Rijndael256::~Rijndael256() {
  OPENSSL_cleanse(m_roundKeys.data(), sizeof(m_roundKeys));
}

Rijndael256::Block Rijndael256::EncryptBlock(const Block& plain) const {
  Block state = plain;
  AddRoundKey(state, m_roundKeys[0]);
  for (int round = 1; round <= kRounds; ++round) {
    SubBytes(state, kSBoxes.forward);
    ShiftRows(state, false);
    // The last round has no column mixing, and DecryptBlock relies on that by starting without it.
    if (round != kRounds) MixColumns(state, kMix);
    AddRoundKey(state, m_roundKeys[static_cast<std::size_t>(round)]);
  }
  return state;
}

Rijndael256::Block Rijndael256::DecryptBlock(const Block& cipher) const {
  Block state = cipher;
  AddRoundKey(state, m_roundKeys[kRounds]);
  // Each pass undoes the shift and substitution of round + 1, then the key and mixing of the round
  // itself. The key comes off before the mixing because enciphering added it afterwards; key 0
  // went on before any mixing, so the last pass has none to undo.
  for (int round = kRounds - 1; round >= 0; --round) {
    ShiftRows(state, true);
    SubBytes(state, kSBoxes.inverse);
    AddRoundKey(state, m_roundKeys[static_cast<std::size_t>(round)]);
    if (round != 0) MixColumns(state, kInverseMix);
  }
  return state;
}

}  // namespace sqg
