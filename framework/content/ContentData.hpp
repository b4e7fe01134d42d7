#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/content/ContentKind.hpp"

namespace sqg {

// The raw bytes of one loaded asset, checked against the catalogue.
struct ContentData {
  std::string key;
  ContentKind kind = ContentKind::Data;
  std::vector<std::byte> bytes;

  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

}  // namespace sqg
