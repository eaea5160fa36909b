#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "BmpWriter.h"
#include "bmp/PixelSource.h"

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
  PixelSource source(bytes, "test.bmp");
  return ReadBack(source);
}

}  // namespace talvek::test
