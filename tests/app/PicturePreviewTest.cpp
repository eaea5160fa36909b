// The preview of a picture, scaled down as it is read.

#include <gtest/gtest.h>

#include "app/PicturePreview.h"
#include "picture/PictureError.h"
#include "tests/app/QtPrinters.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

namespace talvek::test {
namespace {

TEST(PicturePreviewTest, FitKeepsProportionsAndNeverEnlarges) {
  struct Case {
    int width, height;
    QSize shown;
  };
  const Case cases[] = {
      {100, 80, {100, 80}},    {217, 193, {217, 193}}, {2000, 1000, {217, 108}},
      {1000, 2000, {96, 193}}, {434, 193, {217, 96}},  {218, 193, {217, 192}},
      {10000, 1, {217, 1}},    {1, 10000, {1, 193}},   {0, 0, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitPreviewSize(c.width, c.height, QSize(217, 193)), c.shown) << c.width << " x " << c.height;
}

TEST(PicturePreviewTest, ScalingAveragesTheBlocksAndKeepsTheRealSize) {
  const TempDir folder;
  TestPicture picture(8, 4);
  picture.Fill(0, 0, 4, 4, kBlack);          // left half black
  picture.Fill(4, 0, 2, 4, Rgb{0, 0, 200});  // then a blue quarter
  WriteBytes(folder / "p.bmp", EncodeBmp24(picture));

  const PicturePreview preview = LoadPreview(folder / "p.bmp", QSize(4, 4));
  EXPECT_EQ(preview.width, 8);
  EXPECT_EQ(preview.height, 4);
  ASSERT_EQ(preview.image.size(), QSize(4, 2));
  EXPECT_EQ(preview.image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(preview.image.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(preview.image.pixel(2, 0), qRgb(0, 0, 200));
  EXPECT_EQ(preview.image.pixel(3, 1), qRgb(255, 255, 255));

  const PicturePreview grey = LoadPreview(folder / "p.bmp", QSize(1, 1));
  ASSERT_EQ(grey.image.size(), QSize(1, 1));
  // 16 black, 8 of (0, 0, 200), 8 white pixels.
  EXPECT_EQ(grey.image.pixel(0, 0), qRgb(64, 64, 114));
}

TEST(PicturePreviewTest, AFileTheReaderRefusesThrows) {
  const TempDir folder;
  EXPECT_THROW(LoadPreview(folder / "missing.bmp", QSize(10, 10)), PictureError);
}

}  // namespace
}  // namespace talvek::test
