// Feeds arbitrary bytes to the save file's decoding: as a stored text (plain
// JSON or enciphered), as raw enciphered bytes, and as a plain text that is
// enciphered first so that the JSON reader behind the cipher is reached too.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/save/EncriptUtil.hpp"
#include "framework/save/PlayerValuesJson.hpp"
#include "framework/save/SaveFile.hpp"

namespace {

constexpr const char* kPassPhrase = "qwPmtRzvBnaXcoeLyuGdWsiTfH";

std::string ToBase64(const std::uint8_t* data, std::size_t size) {
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

void Decode(const sqg::SaveFile& file, const std::string& text) {
  try {
    const sqg::PlayerValues values = file.Decode(text);
    // Whatever loaded must write back out.
    (void)sqg::PlayerValuesJson::ToJson(values).dump();
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const sqg::SaveFile file("/nonexistent", kPassPhrase, false);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      Decode(file, rest);
      break;
    case 1:
      Decode(file, ToBase64(data + 1, size - 1));
      break;
    default: {
      const sqg::EncriptUtil::Bytes32 salt{};
      const sqg::EncriptUtil::Bytes32 iv{};
      Decode(file, sqg::EncriptUtil::EncryptWith(rest, kPassPhrase, salt, iv));
      break;
    }
  }
  return 0;
}
