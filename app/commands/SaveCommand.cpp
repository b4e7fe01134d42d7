/*
 * Adds a "save" command whose subcommands encipher standard input, decipher it, or print the
 * stored save record as JSON. They share one SaveOptions object, which the parser fills before it
 * runs the chosen callback. Results go to standard output and messages to standard error. A
 * reported failure leaves as CLI::RuntimeError with code 1, so whoever calls the parser has to
 * turn that exception into the exit code.
 */
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/Commands.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/AtomicFile.hpp"
#include "framework/save/EncriptUtil.hpp"
#include "framework/save/PlayerValuesJson.hpp"
#include "framework/save/SaveData.hpp"
#include "framework/save/SaveFile.hpp"

namespace sqg::cli {

namespace {

namespace fs = std::filesystem;

struct SaveOptions {
  std::string passPhrase = SaveDataSettings::kDefaultPassPhrase;
  std::string saltHex;
  std::string ivHex;
  std::string dataDir;
};

[[noreturn]] void SaveFailed(const std::string& message) {
  std::cerr << message << "\n";
  throw CLI::RuntimeError(1);
}

// Reads up to the end of input and keeps white space, so a final newline is part of the text that
// gets enciphered.
std::string ReadStandardInput() {
  std::cin >> std::noskipws;
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// The first two digits give the first byte: "0aff..." becomes 10, 255 and so on. The length is
// checked before the loop, which keeps every substr within the string.
EncriptUtil::Bytes32 ParseHex32(const std::string& hex, const char* what) {
  EncriptUtil::Bytes32 bytes{};
  if (hex.size() != 2 * bytes.size()) SaveFailed(std::string(what) + " must be 64 hex digits");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::string pair = hex.substr(2 * i, 2);
    // Checked before std::stoi, which alone would accept "+f" as 15 and would stop quietly after
    // the first digit of "1g".
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      SaveFailed(std::string(what) + " must be 64 hex digits");
    }
    bytes[i] = static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16));
  }
  return bytes;
}

void RunEncrypt(const SaveOptions& options) {
  // Both empty or both filled passes. An option given as an empty string counts as absent.
  if (options.saltHex.empty() != options.ivHex.empty()) SaveFailed("--salt and --iv go together");
  const std::string plain = ReadStandardInput();
  try {
    if (options.saltHex.empty()) {
      std::cout << EncriptUtil::Encrypt(plain, options.passPhrase) << "\n";
    } else {
      std::cout << EncriptUtil::EncryptWith(plain, options.passPhrase,
                                            ParseHex32(options.saltHex, "--salt"),
                                            ParseHex32(options.ivHex, "--iv"))
                << "\n";
    }
  } catch (const CipherError& error) {
    SaveFailed(error.what());
  }
}

void RunDecrypt(const SaveOptions& options) {
  try {
    // No newline is added, unlike in RunEncrypt, so the output is exactly the deciphered text.
    std::cout << EncriptUtil::Decrypt(ReadStandardInput(), options.passPhrase);
  } catch (const CipherError& error) {
    SaveFailed(error.what());
  }
}

// Decodes like the game's loader, "prefs.json" first and then its backup,
// but only reads: a tool never moves the player's files.
void RunShow(const SaveOptions& options) {
  const fs::path folder =
      options.dataDir.empty() ? Paths::DefaultPersistentDataPath() : fs::path(options.dataDir);
  const SaveFile file(folder, options.passPhrase, false);
  std::string problems;
  for (const fs::path& path : {file.Path(), file.BackupPath()}) {
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined is skipped like an absent one
    // instead of throwing.
    if (!fs::exists(path, ec)) continue;
    try {
      const PlayerValues values = file.Decode(AtomicFile::Read(path));
      std::cout << PlayerValuesJson::ToJson(values).dump(2) << "\n";
      return;
    } catch (const std::exception& error) {
      // Each entry starts with "; " because it is appended to the final message. If neither file
      // exists, that message ends at the folder name.
      problems += "; " + path.filename().string() + ": " + error.what();
    }
  }
  SaveFailed("No readable save file in " + folder.string() + problems);
}

}  // namespace

void AddSaveCommand(CLI::App& root) {
  auto* save = root.add_subcommand("save", "Encipher, decipher and show save data");
  save->require_subcommand(1);
  // The callbacks run during parsing, after this function has returned. Their copies of the
  // pointer keep alive the fields the options write to.
  auto options = std::make_shared<SaveOptions>();

  auto* encrypt =
      save->add_subcommand("encrypt", "Encipher standard input as the save file stores it");
  encrypt->add_option("--passphrase", options->passPhrase, "Pass phrase (default: the game's)");
  encrypt->add_option("--salt", options->saltHex,
                      "Salt as 64 hex digits (deterministic output, with --iv)");
  encrypt->add_option("--iv", options->ivHex,
                      "Initialisation vector as 64 hex digits (with --salt)");
  encrypt->callback([options] { RunEncrypt(*options); });

  auto* decrypt = save->add_subcommand("decrypt", "Decipher standard input into the plain text");
  decrypt->add_option("--passphrase", options->passPhrase, "Pass phrase (default: the game's)");
  decrypt->callback([options] { RunDecrypt(*options); });

  auto* show = save->add_subcommand("show", "Print the current save record as indented JSON");
  show->add_option("--data-dir", options->dataDir, "Persistent data folder (default: the game's)");
  show->add_option("--passphrase", options->passPhrase, "Pass phrase (default: the game's)");
  show->callback([options] { RunShow(*options); });
}

}  // namespace sqg::cli
