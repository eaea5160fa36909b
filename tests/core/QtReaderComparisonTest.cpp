// Qt's BMP reader as a second opinion: every corpus picture that both readers accept must
// give the same colour for every pixel, apart from the known differences listed below.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "codecs/PictureCodecs.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "tests/support/ReadBack.h"

namespace talvek {
namespace {

const std::filesystem::path kCorpus = TALVEK_CORPUS_DIR;

// Where Qt departs from the rules our reader follows, each checked as narrowly as it can be.
struct KnownDifference {
  enum Kind {
    ShiftedChannels,  // Qt shifts narrow channels up without scaling (5-bit white is 248) and
                      // reads channels wider than 8 bits wrongly; `bits` gives the channel widths
    RleSkips,         // pixels an RLE stream skips: ours hold palette entry 0; Qt leaves them undefined
    Misread,          // Qt reads the file wrongly as a whole
  };
  Kind kind;
  int bits[3];
};

const std::map<std::string, KnownDifference> kKnownDifferences = {
    {"g/rgb16.bmp", {KnownDifference::ShiftedChannels, {5, 5, 5}}},
    {"g/rgb16bfdef.bmp", {KnownDifference::ShiftedChannels, {5, 5, 5}}},
    {"g/rgb16-565.bmp", {KnownDifference::ShiftedChannels, {5, 6, 5}}},
    {"g/rgb16-565pal.bmp", {KnownDifference::ShiftedChannels, {5, 6, 5}}},
    {"q/rgb16faketrns.bmp", {KnownDifference::ShiftedChannels, {5, 5, 5}}},
    {"q/rgba16-5551.bmp", {KnownDifference::ShiftedChannels, {5, 5, 5}}},
    {"q/rgba16-4444.bmp", {KnownDifference::ShiftedChannels, {4, 4, 4}}},
    {"q/rgb16-231.bmp", {KnownDifference::ShiftedChannels, {2, 3, 1}}},
    {"q/rgb16-3103.bmp", {KnownDifference::ShiftedChannels, {3, 10, 3}}},
    {"q/rgba16-1924.bmp", {KnownDifference::ShiftedChannels, {1, 9, 2}}},
    {"q/rgba32-61754.bmp", {KnownDifference::ShiftedChannels, {6, 17, 5}}},
    {"q/rgba32-81284.bmp", {KnownDifference::ShiftedChannels, {8, 12, 8}}},
    {"q/rgb32-7187.bmp", {KnownDifference::ShiftedChannels, {7, 18, 7}}},
    {"q/rgb32-111110.bmp", {KnownDifference::ShiftedChannels, {11, 11, 10}}},
    {"q/rgba32-1010102.bmp", {KnownDifference::ShiftedChannels, {10, 10, 10}}},
    {"q/pal4rlecut.bmp", {KnownDifference::RleSkips, {}}},
    {"q/pal4rletrns.bmp", {KnownDifference::RleSkips, {}}},
    {"q/pal8rlecut.bmp", {KnownDifference::RleSkips, {}}},
    {"q/pal8rletrns.bmp", {KnownDifference::RleSkips, {}}},
    // A short OS/2 palette: Qt takes 256 entries, running into the pixels; ours matches g/pal8.bmp.
    {"q/pal8os2sp.bmp", {KnownDifference::Misread, {}}},
};

std::optional<QImage> ReadWithQt(const std::filesystem::path& file) {
  QImageReader reader(QString::fromStdString(file.string()), "bmp");
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32);
}

std::optional<test::TestPicture> ReadWithUs(const std::filesystem::path& file) {
  try {
    PixelSource source(file, PictureCodecs());
    return test::ReadBack(source);
  } catch (const PictureError&) {
    return std::nullopt;
  }
}

std::string Describe(Rgb colour) {
  return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

Rgb QtColour(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return {std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel))};
}

// What Qt gives for a channel we scaled from `bits` bits, or -1 where Qt cannot be trusted.
int ShiftedChannel(std::uint8_t ours, int bits) {
  if (bits > 8) return -1;
  return ours >> (8 - bits) << (8 - bits);
}

bool Explained(const KnownDifference& known, Rgb ours, Rgb qt, Rgb paletteEntry0) {
  switch (known.kind) {
    case KnownDifference::ShiftedChannels: {
      const std::uint8_t mine[] = {ours.r, ours.g, ours.b}, theirs[] = {qt.r, qt.g, qt.b};
      for (int c = 0; c < 3; ++c) {
        const int expected = ShiftedChannel(mine[c], known.bits[c]);
        if (expected >= 0 && expected != theirs[c]) return false;
      }
      return true;
    }
    case KnownDifference::RleSkips:
      return ours == paletteEntry0;
    case KnownDifference::Misread:
      return true;
  }
  return false;
}

// The first pixel where the readers disagree beyond the known difference; empty when none.
// `differs` tells whether they disagreed anywhere at all.
std::string FirstDifference(const test::TestPicture& ours, const QImage& qt, const KnownDifference* known,
                            Rgb paletteEntry0, bool& differs) {
  differs = false;
  if (qt.width() != ours.width || qt.height() != ours.height)
    return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + " against Qt's " +
           std::to_string(qt.width()) + "x" + std::to_string(qt.height());
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const Rgb mine = ours.at(x, y), theirs = QtColour(qt, x, y);
      if (mine == theirs) continue;
      differs = true;
      if (known == nullptr || !Explained(*known, mine, theirs, paletteEntry0))
        return "x=" + std::to_string(x) + " y=" + std::to_string(y) + ": ours " + Describe(mine) + ", Qt's " +
               Describe(theirs);
    }
  return {};
}

// Palette entry 0 of a file with a 40-byte header, as stored (blue, green, red).
Rgb PaletteEntry0(const std::filesystem::path& file) {
  const auto bytes = test::ReadBytes(file);
  if (bytes.size() < 57) return {};
  return {bytes[56], bytes[55], bytes[54]};
}

TEST(QtReaderComparison, BothReadersGiveTheSameColours) {
  if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  int compared = 0;
  for (const char* folder : {"g", "q", "b", "x"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder)) {
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      SCOPED_TRACE(name);
      const auto ours = ReadWithUs(entry.path());
      const auto qt = ReadWithQt(entry.path());
      if (!ours || !qt) continue;
      ++compared;
      const auto listed = kKnownDifferences.find(name);
      const KnownDifference* known = listed == kKnownDifferences.end() ? nullptr : &listed->second;
      bool differs = false;
      EXPECT_EQ(FirstDifference(*ours, *qt, known, PaletteEntry0(entry.path()), differs), "");
      // Qt's skipped RLE pixels are whatever its buffer held, so they may agree by chance.
      if (known != nullptr && known->kind != KnownDifference::RleSkips) {
        EXPECT_TRUE(differs) << "listed as a known difference, but Qt now agrees";
      }
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace talvek
