#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/Image.hpp"

namespace sqg::testing {

// Compares a rendered picture with its kept golden, not pixel-exact: font
// rasterisation and blending may differ a little between library versions,
// while a broken screen changes far more. With SQG_UPDATE_GOLDEN set the
// picture becomes the golden (look at it before committing); on a mismatch
// the actual picture is left in the temporary folder.
inline void ExpectMatchesGolden(const render::Image& actual, const std::filesystem::path& golden) {
  if (std::getenv("SQG_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(golden.parent_path());
    SdlRenderDevice::SavePng(actual, golden.string());
    GTEST_SKIP() << "golden written to " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " missing; run with SQG_UPDATE_GOLDEN=1";
  const render::Image expected = SdlRenderDevice::LoadPng(golden.string());
  ASSERT_EQ(expected.Width(), actual.Width());
  ASSERT_EQ(expected.Height(), actual.Height());
  const double difference = render::Image::MeanDifference(expected, actual);
  if (difference >= 2.0) {
    SdlRenderDevice::SavePng(actual,
                             (std::filesystem::temp_directory_path() / golden.filename()).string());
  }
  EXPECT_LT(difference, 2.0) << "the failing picture is in "
                             << std::filesystem::temp_directory_path();
}

}  // namespace sqg::testing
