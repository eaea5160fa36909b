#include "codecs/BmpHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <limits>
#include <variant>

#include "picture/FaultCause.h"
#include "simd/LittleEndian.h"

namespace talvek {

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kLargestInfoHeader = 124;

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kJpegOrRle24 = 4,
  kPng = 5,
  kAlphaBitFields = 6,
};

// Where the channel masks of a layout come from.
enum class MaskSource {
  None,         // indexed or 24-bit pixels
  Defaults,     // 5-5-5 for 16 bits, 8-8-8 for 32
  ThreeInFile,  // red, green, blue
  FourInFile,   // and alpha, which is ignored
};

struct Layout {
  PixelEncoding encoding;
  RowKind rowKind;
  MaskSource masks = MaskSource::None;
};

constexpr int kAnyOtherBits = 0;

// What the reader supports: a compression with a bit count (or any other bit count) gives the
// layout of its pixels, or the cause it is refused for. The compression is looked at first:
// with an embedded JPEG or PNG the bit count means nothing. Other compressions are unknown.
struct Support {
  std::uint32_t compression;
  int bitCount;
  std::variant<Layout, FaultCause> outcome;
};

using enum FaultCause;
using enum PixelEncoding;
using enum RowKind;

constexpr Support kSupport[] = {
    {kRgb, 1, Layout{Plain, Indexed1}},
    {kRgb, 2, Layout{Plain, Indexed2}},
    {kRgb, 4, Layout{Plain, Indexed4}},
    {kRgb, 8, Layout{Plain, Indexed8}},
    {kRgb, 16, Layout{Plain, Masked16, MaskSource::Defaults}},
    {kRgb, 24, Layout{Plain, Bgr24}},
    {kRgb, 32, Layout{Plain, Masked32, MaskSource::Defaults}},
    {kRgb, 64, SixtyFourBits},
    {kRgb, kAnyOtherBits, BadBitCount},
    {kRle8, 8, Layout{Rle8, Indexed8}},  // RLE decodes to one index byte per pixel
    {kRle8, kAnyOtherBits, Rle8NotEightBits},
    {kRle4, 4, Layout{Rle4, Indexed8}},
    {kRle4, kAnyOtherBits, Rle4NotFourBits},
    {kBitFields, 1, HuffmanCompression},  // OS/2 2.x gives the code a second meaning
    {kBitFields, 16, Layout{Plain, Masked16, MaskSource::ThreeInFile}},
    {kBitFields, 32, Layout{Plain, Masked32, MaskSource::ThreeInFile}},
    {kBitFields, kAnyOtherBits, MasksNotSixteenOrThirtyTwoBits},
    {kAlphaBitFields, 16, Layout{Plain, Masked16, MaskSource::FourInFile}},
    {kAlphaBitFields, 32, Layout{Plain, Masked32, MaskSource::FourInFile}},
    {kAlphaBitFields, kAnyOtherBits, MasksNotSixteenOrThirtyTwoBits},
    {kJpegOrRle24, 24, Layout{Rle24, Bgr24}},  // OS/2 2.x RLE24; JPEG for Windows
    {kJpegOrRle24, kAnyOtherBits, JpegCompression},
    {kPng, kAnyOtherBits, PngCompression},
};

std::int32_t I32(const std::uint8_t* p) { return std::bit_cast<std::int32_t>(Load32(p)); }

bool OneOf(std::uint32_t value, std::initializer_list<std::uint32_t> known) {
  return std::find(known.begin(), known.end(), value) != known.end();
}

struct FileHeader {
  std::uint64_t pixelOffset;
  std::uint32_t infoSize;
};

FileHeader ReadFileHeader(const ByteSource& source) {
  std::array<std::uint8_t, kFileHeaderBytes + 4> start{};  // with the info header's size
  if (!source.ReadExactAt(0, start.data(), start.size())) Refuse(FileTooShort);
  if (start[0] != 'B' || start[1] != 'M') Refuse(start[0] == 'B' && start[1] == 'A' ? Os2BitmapArray : NotAPicture);
  const FileHeader header{Load32(&start[10]), Load32(&start[14])};
  if (!OneOf(header.infoSize, {12, 16, 40, 52, 56, 64, 108, 124})) Refuse(UnknownHeaderSize);
  return header;
}

// The fields of the info header, which come in two arrangements: OS/2 1.x and all others.
struct InfoHeader {
  std::uint32_t size;
  std::array<std::uint8_t, kLargestInfoHeader> bytes;  // fields a short header lacks read as zero
  bool os2v1;
  std::int64_t width;
  std::int64_t storedHeight;  // negative for rows stored top-down
  std::uint32_t planes;
  int bitCount;
  std::uint32_t compression;
  std::uint32_t coloursUsed;
};

InfoHeader ReadInfoHeader(const ByteSource& source, std::uint32_t size) {
  InfoHeader info{};
  info.size = size;
  if (!source.ReadExactAt(kFileHeaderBytes, info.bytes.data(), size)) Refuse(HeaderCut);
  const std::uint8_t* b = info.bytes.data();
  info.os2v1 = size == 12;
  info.width = info.os2v1 ? std::int64_t(Load16(b + 4)) : I32(b + 4);
  info.storedHeight = info.os2v1 ? std::int64_t(Load16(b + 6)) : I32(b + 8);
  info.planes = info.os2v1 ? Load16(b + 8) : Load16(b + 12);
  info.bitCount = int(info.os2v1 ? Load16(b + 10) : Load16(b + 14));
  info.compression = Load32(b + 16);
  info.coloursUsed = Load32(b + 32);
  return info;
}

Layout LayoutOf(const InfoHeader& info) {
  for (const Support& support : kSupport) {
    if (support.compression != info.compression) continue;
    if (support.bitCount != info.bitCount && support.bitCount != kAnyOtherBits) continue;
    if (const auto* cause = std::get_if<FaultCause>(&support.outcome)) Refuse(*cause);
    return std::get<Layout>(support.outcome);
  }
  Refuse(UnknownCompression);
}

// The width, the height and the row order, and the length of a stored row of a plain picture.
void CheckSize(const InfoHeader& info, BmpHeader& header) {
  if (info.planes != 1) Refuse(PlanesNotOne);
  if (info.width <= 0) Refuse(WidthNotPositive);
  if (info.storedHeight == 0) Refuse(HeightZero);
  if (info.storedHeight == std::numeric_limits<std::int32_t>::min()) Refuse(HeightInvalid);
  header.topDown = info.storedHeight < 0;
  const std::int64_t height = header.topDown ? -info.storedHeight : info.storedHeight;
  if (header.topDown && header.encoding != Plain) Refuse(CompressedTopDown);
  if (info.width > kMaxPictureSide || height > kMaxPictureSide) Refuse(SideTooLarge);
  header.width = std::int32_t(info.width);
  header.height = std::int32_t(height);
  // A BMP file cannot exceed 4 GiB, so neither can its uncompressed pixels; this also bounds
  // the work a tiny RLE file can ask for.
  header.stride = (std::uint64_t(info.width) * std::uint64_t(info.bitCount) + 31) / 32 * 4;
  if (std::uint64_t(height) > std::numeric_limits<std::uint32_t>::max() / header.stride) Refuse(MorePixelsThanBmpHolds);
}

// A channel mask must be a single unbroken run of bits inside the pixel.
ChannelMask CheckedMask(std::uint32_t mask, int bitCount) {
  if (mask == 0) Refuse(MaskEmpty);
  if (bitCount < 32 && (mask >> bitCount) != 0) Refuse(MaskWiderThanPixel);
  const int shift = std::countr_zero(mask);
  const int bits = std::countr_one(mask >> shift);
  if (shift + bits < 32 && (mask >> (shift + bits)) != 0) Refuse(MaskWithHole);
  return {mask, shift, bits};
}

ChannelMasks CheckedMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitCount) {
  if ((red & green) || (red & blue) || (green & blue)) Refuse(MasksOverlap);
  return {CheckedMask(red, bitCount), CheckedMask(green, bitCount), CheckedMask(blue, bitCount)};
}

// Masks in the file follow a 40- or 64-byte header, moving `paletteStart` on; the longer
// Windows headers hold them inside.
ChannelMasks ReadMasks(const ByteSource& source, const InfoHeader& info, MaskSource from, std::uint64_t& paletteStart) {
  switch (from) {
    case MaskSource::None:
      return {};
    case MaskSource::Defaults:
      return info.bitCount == 16 ? CheckedMasks(0x7C00, 0x03E0, 0x001F, 16)
                                 : CheckedMasks(0xFF0000, 0x00FF00, 0x0000FF, 32);
    case MaskSource::ThreeInFile:
    case MaskSource::FourInFile:
      break;
  }
  std::array<std::uint8_t, 16> bytes{};
  if (info.size >= 52 && info.size != 64) {
    std::copy_n(&info.bytes[40], 12, bytes.begin());
  } else {
    const std::size_t count = from == MaskSource::FourInFile ? 16 : 12;
    if (!source.ReadExactAt(paletteStart, bytes.data(), count)) Refuse(MasksCut);
    paletteStart += count;
  }
  return CheckedMasks(Load32(&bytes[0]), Load32(&bytes[4]), Load32(&bytes[8]), info.bitCount);
}

// The palette, which only pictures of 8 bits or fewer use: OS/2 1.x entries are 3 bytes,
// all others 4. Without a colour count (OS/2 headers, or a count of 0) the palette may be
// short and end where the pixels begin; a stated count must have room for all of it.
// Indexes beyond the stored entries are refused row by row.
std::vector<Rgb> ReadPalette(const ByteSource& source, const InfoHeader& info, std::uint64_t paletteStart,
                             std::uint64_t pixelOffset) {
  if (info.bitCount > 8) return {};
  const std::uint64_t entryBytes = info.os2v1 ? 3 : 4;
  const std::uint64_t room = (pixelOffset - paletteStart) / entryBytes;
  const std::uint64_t indexes = std::uint64_t(1) << info.bitCount;
  const bool counted = info.size >= 36 && info.coloursUsed != 0;
  if (counted && info.coloursUsed > room) Refuse(PaletteWithoutRoom);
  const std::uint64_t entries = std::min(counted ? info.coloursUsed : room, indexes);
  if (entries == 0) Refuse(NoPalette);
  std::vector<std::uint8_t> bytes(std::size_t(entries * entryBytes));
  if (!source.ReadExactAt(paletteStart, bytes.data(), bytes.size())) Refuse(PaletteCut);
  std::vector<Rgb> palette;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = &bytes[i * entryBytes];
    palette.push_back({entry[2], entry[1], entry[0]});
  }
  return palette;
}

// Where the pixel data must end: after the last row, or at the file's end for RLE.
std::uint64_t PixelEnd(const BmpHeader& header, std::uint64_t fileSize) {
  if (header.encoding != Plain) return fileSize;
  const std::uint64_t end = header.pixelOffset + header.stride * std::uint64_t(header.height);
  if (end > fileSize) Refuse(PixelsCutShort);
  return end;
}

}  // namespace

BmpHeader ReadBmpHeader(const ByteSource& source) {
  const FileHeader file = ReadFileHeader(source);
  const InfoHeader info = ReadInfoHeader(source, file.infoSize);
  const Layout layout = LayoutOf(info);
  BmpHeader header;
  header.encoding = layout.encoding;
  header.rowKind = layout.rowKind;
  CheckSize(info, header);
  std::uint64_t paletteStart = kFileHeaderBytes + file.infoSize;
  header.masks = ReadMasks(source, info, layout.masks, paletteStart);
  if (file.pixelOffset < paletteStart) Refuse(PixelsInsideHeader);
  if (file.pixelOffset > source.Size()) Refuse(PixelsPastEnd);
  header.palette = ReadPalette(source, info, paletteStart, file.pixelOffset);
  header.pixelOffset = file.pixelOffset;
  header.pixelEnd = PixelEnd(header, source.Size());
  return header;
}

}  // namespace talvek
