#pragma once

// Qt's image reader as a second opinion on the readers of other kinds of picture: its pixels
// taken under the same rule as ours (channels scaled to 8 bits as ScaleChannel does, alpha
// over white).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "bands/Rgb.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek::test {

inline std::optional<TestPicture> ReadWithQt(std::span<const std::uint8_t> bytes) {
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  const QImage read = reader.read();
  if (read.isNull()) return std::nullopt;
  const QImage image = read.convertToFormat(QImage::Format_RGBA64);
  TestPicture picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const unsigned alpha = ScaleChannel(row[x].alpha(), 16);
      picture.at(x, y) = {OverWhite(ScaleChannel(row[x].red(), 16), alpha),
                          OverWhite(ScaleChannel(row[x].green(), 16), alpha),
                          OverWhite(ScaleChannel(row[x].blue(), 16), alpha)};
    }
  }
  return picture;
}

// The first pixel where the pictures differ, as text; empty when they are the same.
inline std::string FirstDifference(const TestPicture& ours, const TestPicture& theirs) {
  if (ours.width != theirs.width || ours.height != theirs.height)
    return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + " against " +
           std::to_string(theirs.width) + "x" + std::to_string(theirs.height);
  const auto text = [](Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); };
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (ours.at(x, y) != theirs.at(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": ours " + text(ours.at(x, y)) + ", Qt's " +
               text(theirs.at(x, y));
  return {};
}

// A drawing on white with a photograph-like corner: flat white and black blocks that stay pure
// through any compression, and a gradient that does not.
inline TestPicture DrawingWithGradient(int width, int height) {
  TestPicture picture(width, height);
  picture.Fill(8, 8, width / 3, height / 3, kBlack);
  for (int y = height * 2 / 3; y < height; ++y)
    for (int x = 0; x < width * 2 / 3; ++x)
      picture.at(x, y) = {std::uint8_t(x * 6), std::uint8_t(y * 5), std::uint8_t(255 - x * 3)};
  return picture;
}

// Reads `bytes` with our readers, expecting `pixels`, and converts them as a file at each k,
// expecting the grid of those pixels.
inline void ExpectReadAndConverted(std::span<const std::uint8_t> bytes, const std::string& name,
                                   std::initializer_list<int> ks, const TestPicture& pixels) {
  PixelSource source(bytes, name, PictureCodecs());
  EXPECT_EQ(FirstDifference(ReadBack(source), pixels), "");
  TempDir dir;
  WriteBytes(dir / name, bytes);
  for (int k : ks) {
    ConvertPicture(k, dir / name);
    EXPECT_EQ(PuzzleFileText(PuzzleGrid), ReferencePuzzle(pixels, k)) << "k = " << k;
  }
}

// The same expecting Qt's pixels (or `expected`, where Qt is known to differ).
inline void ExpectReadAsQtReadsAndConverted(std::span<const std::uint8_t> bytes, const std::string& name,
                                            std::initializer_list<int> ks,
                                            const std::optional<TestPicture>& expected = std::nullopt) {
  const std::optional<TestPicture> qt = ReadWithQt(bytes);
  ASSERT_TRUE(qt.has_value()) << "Qt cannot read the test picture";
  ExpectReadAndConverted(bytes, name, ks, expected ? *expected : *qt);
}

}  // namespace talvek::test
