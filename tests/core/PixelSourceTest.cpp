#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "PictureError.h"
#include "PixelSource.h"

namespace talvek {
namespace {

using testing::EncodeBmp24;
using testing::TestPicture;

TEST(PixelSource, ReadsA24BitPicture) {
  TestPicture picture(5, 3);
  picture.at(1, 0) = {10, 20, 30};
  picture.at(4, 2) = testing::kBlack;
  const auto bytes = EncodeBmp24(picture);
  PixelSource source(bytes, "t.bmp");
  ASSERT_EQ(source.Width(), 5);
  ASSERT_EQ(source.Height(), 3);
  std::vector<Rgb> row(5);
  std::int32_t y = 0;
  int rows = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(row[x], picture.at(x, y));
    ++rows;
  }
  EXPECT_EQ(rows, 3);
}

}  // namespace
}  // namespace talvek
