// Broken and unsupported files: each is refused with the right kind of fault and a message
// that names the file, whether the fault is in the headers or only shows in the pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "bands/BandBlocks.h"
#include "codecs/PictureCodecs.h"
#include "picture/FaultCause.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

using test::BmpFormat;
using test::Patch16;
using test::Patch32;
using Bytes = std::vector<std::uint8_t>;

// Field offsets in a file with a 40-byte header.
constexpr std::size_t kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28,
                      kCompression = 30, kColoursUsed = 46;

// Reads every row the way the conversion and the preview do; the cause of the fault, if any.
std::optional<FaultCause> FaultOf(const Bytes& bytes) {
  try {
    PixelSource source(bytes, "test.bmp", PictureCodecs());
    test::ExpectWhiteCountsMatchColours(source, EvenEdges(1, source.Width()), 1);
  } catch (const PictureError& error) {
    EXPECT_NE(std::string(error.what()).find("«test.bmp»"), std::string::npos) << error.what();
    EXPECT_TRUE(error.Cause().has_value()) << error.what();
    return error.Cause();
  }
  return std::nullopt;
}

test::TestPicture Picture(int width = 4, int height = 3) {
  test::TestPicture picture(width, height);
  picture.at(1, 1) = test::kBlack;
  return picture;
}

Bytes Rgb24() { return test::EncodeBmp24(Picture()); }

Bytes Pal8() {
  BmpFormat format;
  format.bitCount = 8;
  format.palette = {test::kWhite, test::kBlack};
  return test::EncodeBmp(Picture(), format);
}

Bytes Masked16(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  BmpFormat format;
  format.bitCount = 16;
  format.compression = BmpFormat::kBitFields;
  format.red = red;
  format.green = green;
  format.blue = blue;
  return test::EncodeBmp(test::TestPicture(4, 3, test::kBlack), format);
}

// A 4 x 3 RLE8 picture with the given stream.
Bytes Rle8(Bytes stream) {
  BmpFormat format;
  format.bitCount = 8;
  format.compression = BmpFormat::kRle8;
  format.palette = {test::kWhite, test::kBlack};
  return test::EncodeBmpWith(format, 4, 3, stream);
}

Bytes Patched32(Bytes bytes, std::size_t offset, std::uint32_t value) {
  Patch32(bytes, offset, value);
  return bytes;
}

Bytes Patched16(Bytes bytes, std::size_t offset, std::uint32_t value) {
  Patch16(bytes, offset, value);
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

struct Case {
  const char* name;
  std::function<Bytes()> file;
  FaultCause cause;
};

constexpr std::uint32_t kInt32Min = std::uint32_t(std::numeric_limits<std::int32_t>::min());

TEST(BmpRefusal, RefusesEachFaultWithItsCause) {
  using enum FaultCause;
  const Case cases[] = {
      // the file and its headers
      {"empty file", [] { return Bytes{}; }, FileTooShort},
      {"shorter than a file header", [] { return Cut(Rgb24(), Rgb24().size() - 10); }, FileTooShort},
      {"no BM signature", [] { return Patched16(Rgb24(), 0, 0x4E50); }, NotAPicture},
      {"OS/2 bitmap array", [] { return Patched16(Rgb24(), 0, 'B' | 'A' << 8); }, Os2BitmapArray},
      {"unknown header size", [] { return Patched32(Rgb24(), kHeaderSize, 66); }, UnknownHeaderSize},
      {"header past the file's end", [] { return Cut(Rgb24(), Rgb24().size() - 30); }, HeaderCut},
      {"zero width", [] { return Patched32(Rgb24(), kWidth, 0); }, WidthNotPositive},
      {"negative width", [] { return Patched32(Rgb24(), kWidth, std::uint32_t(-4)); }, WidthNotPositive},
      {"zero height", [] { return Patched32(Rgb24(), kHeight, 0); }, HeightZero},
      {"INT32_MIN height", [] { return Patched32(Rgb24(), kHeight, kInt32Min); }, HeightInvalid},
      {"width over the limit", [] { return Patched32(Rgb24(), kWidth, 1'000'001); }, SideTooLarge},
      {"top-down height over the limit", [] { return Patched32(Rgb24(), kHeight, std::uint32_t(-1'000'001)); },
       SideTooLarge},
      {"more pixels than a BMP holds",
       [] { return Patched32(Patched32(Rgb24(), kWidth, 1'000'000), kHeight, 1'000'000); }, MorePixelsThanBmpHolds},
      {"two planes", [] { return Patched16(Rgb24(), kPlanes, 2); }, PlanesNotOne},
      {"3 bits per pixel", [] { return Patched16(Rgb24(), kBitCount, 3); }, BadBitCount},
      {"0 bits per pixel", [] { return Patched16(Rgb24(), kBitCount, 0); }, BadBitCount},
      {"64 bits per pixel", [] { return Patched16(Rgb24(), kBitCount, 64); }, SixtyFourBits},
      {"embedded JPEG", [] { return Patched32(Patched16(Rgb24(), kBitCount, 0), kCompression, 4); }, JpegCompression},
      {"embedded PNG", [] { return Patched32(Patched16(Rgb24(), kBitCount, 0), kCompression, 5); }, PngCompression},
      {"Huffman 1D", [] { return Patched32(Patched16(Rgb24(), kBitCount, 1), kCompression, 3); }, HuffmanCompression},
      {"unknown compression", [] { return Patched32(Rgb24(), kCompression, 99); }, UnknownCompression},
      {"RLE8 on 24 bits", [] { return Patched32(Rgb24(), kCompression, 1); }, Rle8NotEightBits},
      {"RLE4 on 8 bits", [] { return Patched32(Pal8(), kCompression, 2); }, Rle4NotFourBits},
      {"bit fields on 24 bits", [] { return Patched32(Rgb24(), kCompression, 3); }, MasksNotSixteenOrThirtyTwoBits},
      {"pixels start inside the header", [] { return Patched32(Rgb24(), kPixelOffset, 40); }, PixelsInsideHeader},
      {"pixels start past the end", [] { return Patched32(Rgb24(), kPixelOffset, 100000); }, PixelsPastEnd},
      {"pixel data cut short", [] { return Cut(Rgb24(), 1); }, PixelsCutShort},
      {"masks past the file's end", [] { return Cut(Masked16(0x7C00, 0x03E0, 0x001F), 32); },
       MasksCut},  // 4 of 12 mask bytes kept
      // palettes
      {"palette larger than its room", [] { return Patched32(Pal8(), kColoursUsed, 300); }, PaletteWithoutRoom},
      {"palette count near 2^32", [] { return Patched32(Pal8(), kColoursUsed, 0xFFFFFFFF); }, PaletteWithoutRoom},
      {"index beyond a short palette", [] { return Patched32(Pal8(), kColoursUsed, 1); }, IndexPastPalette},
      {"no room for a palette", [] { return Patched32(Patched32(Pal8(), kColoursUsed, 0), kPixelOffset, 54); },
       NoPalette},
      // bit fields
      {"mask with a hole", [] { return Masked16(0x7C00, 0x03E0, 0x001B); }, MaskWithHole},
      {"empty mask", [] { return Masked16(0x7C00, 0x03E0, 0); }, MaskEmpty},
      {"overlapping masks", [] { return Masked16(0x7E00, 0x03E0, 0x001F); }, MasksOverlap},
      {"mask wider than the pixel", [] { return Masked16(0x7C00, 0x03E0, 0x1F0000); }, MaskWiderThanPixel},
      // RLE streams
      {"RLE top-down",
       [] {
         return Patched32(Rle8({0, 1}), kHeight, std::uint32_t(-3));
       },
       CompressedTopDown},
      {"RLE run past the row",
       [] {
         return Rle8({5, 1, 0, 1});
       },
       RleRowTooLong},
      {"RLE runs past the row",
       [] {
         return Rle8({3, 1, 2, 1, 0, 1});
       },
       RleRowTooLong},
      {"RLE literal past the row",
       [] {
         return Rle8({0, 5, 1, 1, 1, 1, 1, 0, 0, 1});
       },
       RleRowTooLong},
      {"RLE delta past the row",
       [] {
         return Rle8({0, 2, 5, 0, 0, 1});
       },
       RleDeltaPastRow},
      {"RLE delta below the picture",
       [] {
         return Rle8({0, 2, 0, 3, 0, 1});
       },
       RleDeltaPastPicture},
      {"RLE stream ends mid-row",
       [] {
         return Rle8({2, 1});
       },
       RleCut},
      {"RLE stream ends in a literal",
       [] {
         return Rle8({0, 4, 1, 1});
       },
       RleCut},
      {"RLE index beyond the palette",
       [] {
         return Rle8({4, 7, 0, 1});
       },
       IndexPastPalette},
      {"RLE of endless zero deltas",
       [] {
         Bytes stream;
         for (int i = 0; i < 100000; ++i) stream.insert(stream.end(), {0, 2, 0, 0});
         return Rle8(stream);
       },
       RleCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf(c.file()), c.cause);
  }
}

// Faults in fields that play no part in the pixels do not stop the picture.
TEST(BmpRefusal, ReadsPastFieldsThePixelsDoNotNeed) {
  const std::pair<const char*, Bytes> cases[] = {
      {"file size field", Patched32(Rgb24(), 2, 0xFFFFFFF0)},
      {"image size field", Patched32(Rgb24(), 34, 0x7FFFFFFF)},
      {"density", Patched32(Rgb24(), 38, 0xFFFFFFFF)},
      {"important colours", Patched32(Pal8(), 50, 1000)},
      {"RLE without a final end of bitmap", Rle8({4, 0, 0, 0, 4, 1, 0, 0, 4, 0})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FaultOf(bytes), std::nullopt);
  }
}

void ExpectMessage(const std::function<void()>& read, PictureFault fault, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "no error; expected: " << message;
  } catch (const PictureError& error) {
    EXPECT_EQ(error.Fault(), fault);
    EXPECT_EQ(error.what(), message);
  }
}

TEST(BmpRefusal, MessagesNameTheFileAndTheCause) {
  const std::filesystem::path name = "/x/cat.bmp";
  ExpectMessage([&] { PixelSource(Patched16(Rgb24(), kPlanes, 2), name, PictureCodecs()); }, PictureFault::Malformed,
                "Не удалось прочитать рисунок «/x/cat.bmp»: файл повреждён (число плоскостей не равно 1).");
  ExpectMessage(
      [&] { PixelSource(Patched32(Patched16(Rgb24(), kBitCount, 0), kCompression, 4), name, PictureCodecs()); },
      PictureFault::Unsupported,
      "Не удалось прочитать рисунок «/x/cat.bmp»: такой вид BMP не поддерживается (сжатие JPEG).");
  ExpectMessage(
      [&] { PixelSource(Patched32(Rgb24(), kWidth, 2'000'000), name, PictureCodecs()); }, PictureFault::TooBig,
      "Не удалось прочитать рисунок «/x/cat.bmp»: рисунок слишком большой (ширина или высота больше 1000000 точек).");
  ExpectMessage(
      [&] {
        const Bytes bytes = Rle8({9, 1});
        PixelSource source(bytes, name, PictureCodecs());
        std::int32_t y = 0;
        source.NextRow(y);
      },
      PictureFault::Malformed,
      "Не удалось прочитать рисунок «/x/cat.bmp»: файл повреждён (сжатая строка длиннее рисунка).");
  const test::TempDir dir;
  const std::filesystem::path missing = dir / "нет.bmp";
  ExpectMessage(
      [&] {
        PixelSource{missing, PictureCodecs()};
      },
      PictureFault::CannotOpen, "Не удалось открыть файл «" + missing.string() + "»: файл или папка не существует.");
  // The window converts before any picture is chosen.
  ExpectMessage(
      [] {
        PixelSource{std::filesystem::path(), PictureCodecs()};
      },
      PictureFault::CannotOpen, "Рисунок не выбран: укажите файл BMP, PNG, JPEG, GIF, WebP или TIFF.");
}

// Tests tell the causes apart by value; the user, by phrase.
TEST(BmpRefusal, EveryCauseHasAPhraseOfItsOwn) {
  std::set<std::string> phrases;
  for (int i = 0; i <= int(FaultCause::RleRowTooLong); ++i) {
    const std::string phrase = PhraseOf(FaultCause(i));
    EXPECT_FALSE(phrase.empty() || phrase.back() == '.') << i << ": " << phrase;
    EXPECT_TRUE(phrases.insert(phrase).second) << i << ": " << phrase;
  }
}

}  // namespace
}  // namespace talvek
