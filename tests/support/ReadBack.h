#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "tests/support/BmpWriter.h"

namespace talvek::test {

// Every pixel of the source through RowColours, placed by the row index NextRow reports.
inline TestPicture ReadBack(PixelSource& source) {
  TestPicture picture(source.Width(), source.Height(), Rgb{1, 2, 3});
  std::vector<Rgb> row(std::size_t(source.Width()));
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    std::copy(row.begin(), row.end(), picture.pixels.begin() + std::ptrdiff_t(y) * picture.width);
  }
  return picture;
}

inline TestPicture ReadBack(std::span<const std::uint8_t> bytes) {
  PixelSource source(bytes, "test.bmp", PictureCodecs());
  return ReadBack(source);
}

// Reads every row of a picture of any kind named `name`; the cause it is refused for, if any.
// A refusal's message must name the file.
inline std::optional<FaultCause> RefusalOf(std::span<const std::uint8_t> bytes, const std::string& name) {
  try {
    PixelSource source(bytes, name, PictureCodecs());
    ReadBack(source);
  } catch (const PictureError& error) {
    EXPECT_NE(std::string(error.what()).find("«" + name + "»"), std::string::npos) << error.what();
    return error.Cause();
  }
  return std::nullopt;
}

}  // namespace talvek::test
