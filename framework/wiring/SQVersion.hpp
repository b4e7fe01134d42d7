#pragma once

#include <string_view>

namespace sqg {

// Build identity of this product variant.
class SQVersion {
 public:
  static constexpr std::string_view ANDROID_BUILD_VERSION = "7.2.35";
  static constexpr std::string_view ANDROID_VERSION_CODE = "7002035";
  static constexpr std::string_view SQ1_DIRECTIVE = "SQ_1";
  static constexpr std::string_view SQ2_DIRECTIVE = "SQ_2";
  static constexpr std::string_view DEVELOPMENT_BUILD_DIRECTIVE = "DEVELOPMENT_BUILD_SQ";

  static constexpr bool IsSQ1() { return true; }
  static constexpr bool IsSQ2() { return false; }
  // The prefix of every content key of this variant; without its "/", the
  // name under which the configuration record is chosen.
  static constexpr std::string_view GetPrefix() { return "SQ_1/"; }
};

}  // namespace sqg
