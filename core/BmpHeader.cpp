#include "BmpHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <limits>

#include "PictureMessages.h"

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

std::uint32_t U16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
std::int32_t I32(const std::uint8_t* p) { return std::bit_cast<std::int32_t>(U32(p)); }

void Malformed(const char* cause) { Refuse(PictureFault::Malformed, cause); }

bool OneOf(std::uint32_t value, std::initializer_list<std::uint32_t> known) {
  return std::find(known.begin(), known.end(), value) != known.end();
}

// A channel mask must be a single unbroken run of bits inside the pixel.
ChannelMask CheckedMask(std::uint32_t mask, int bitCount) {
  if (mask == 0) Malformed("пустая маска цвета");
  if (bitCount < 32 && (mask >> bitCount) != 0) Malformed("маска цвета шире точки");
  const int shift = std::countr_zero(mask);
  const int bits = std::countr_one(mask >> shift);
  if (shift + bits < 32 && (mask >> (shift + bits)) != 0) Malformed("маска цвета с разрывами");
  return {mask, shift, bits};
}

ChannelMasks CheckedMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitCount) {
  if ((red & green) || (red & blue) || (green & blue)) Malformed("маски цветов пересекаются");
  return {CheckedMask(red, bitCount), CheckedMask(green, bitCount), CheckedMask(blue, bitCount)};
}

RowKind IndexedKind(int bitCount) {
  switch (bitCount) {
    case 1:
      return RowKind::Indexed1;
    case 2:
      return RowKind::Indexed2;
    case 4:
      return RowKind::Indexed4;
    default:
      return RowKind::Indexed8;
  }
}

}  // namespace

BmpHeader ReadBmpHeader(const ByteSource& source) {
  const std::uint64_t fileSize = source.Size();
  std::array<std::uint8_t, kFileHeaderBytes + 4> start{};
  if (!source.ReadExactAt(0, start.data(), start.size())) Malformed("файл слишком короткий");
  if (start[0] != 'B' || start[1] != 'M') {
    if (start[0] == 'B' && start[1] == 'A') Refuse(PictureFault::Unsupported, "набор рисунков OS/2");
    Malformed("это не рисунок BMP");
  }
  const std::uint64_t pixelOffset = U32(&start[10]);
  const std::uint32_t infoSize = U32(&start[14]);
  if (!OneOf(infoSize, {12, 16, 40, 52, 56, 64, 108, 124})) Malformed("неизвестный размер заголовка");

  // Fields a short header lacks read as zero.
  std::array<std::uint8_t, kLargestInfoHeader> info{};
  if (!source.ReadExactAt(kFileHeaderBytes, info.data(), infoSize)) Malformed("файл обрывается в заголовке");
  const bool os2v1 = infoSize == 12;
  const std::int64_t width = os2v1 ? std::int64_t(U16(&info[4])) : I32(&info[4]);
  const std::int64_t storedHeight = os2v1 ? std::int64_t(U16(&info[6])) : I32(&info[8]);
  const std::uint32_t planes = os2v1 ? U16(&info[8]) : U16(&info[12]);
  const int bitCount = int(os2v1 ? U16(&info[10]) : U16(&info[14]));
  const std::uint32_t compression = U32(&info[16]);
  const std::uint32_t coloursUsed = U32(&info[32]);

  BmpHeader header;
  // The compression comes first: with an embedded JPEG or PNG the bit count means nothing.
  bool masksInFile = false;
  switch (compression) {
    case kRgb:
      if (bitCount == 64) Refuse(PictureFault::Unsupported, "64 бита на точку");
      break;
    case kRle8:
      if (bitCount != 8) Malformed("сжатие RLE8 не для 8 бит на точку");
      header.encoding = PixelEncoding::Rle8;
      break;
    case kRle4:
      if (bitCount != 4) Malformed("сжатие RLE4 не для 4 бит на точку");
      header.encoding = PixelEncoding::Rle4;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (compression == kBitFields && bitCount == 1) Refuse(PictureFault::Unsupported, "сжатие Huffman 1D");
      if (bitCount != 16 && bitCount != 32) Malformed("битовые маски не для 16 или 32 бит на точку");
      masksInFile = true;
      break;
    case kJpegOrRle24:
      if (bitCount != 24) Refuse(PictureFault::Unsupported, "сжатие JPEG");
      header.encoding = PixelEncoding::Rle24;
      break;
    case kPng:
      Refuse(PictureFault::Unsupported, "сжатие PNG");
    default:
      Refuse(PictureFault::Unsupported, "неизвестный способ сжатия");
  }
  if (!OneOf(std::uint32_t(bitCount), {1, 2, 4, 8, 16, 24, 32})) Malformed("недопустимое число бит на точку");
  if (planes != 1) Malformed("число плоскостей не равно 1");

  if (width <= 0) Malformed("ширина рисунка не больше нуля");
  if (storedHeight == 0) Malformed("высота рисунка равна нулю");
  if (storedHeight == std::numeric_limits<std::int32_t>::min()) Malformed("недопустимая высота рисунка");
  header.topDown = storedHeight < 0;
  const std::int64_t height = header.topDown ? -storedHeight : storedHeight;
  if (header.topDown && header.encoding != PixelEncoding::Plain) Malformed("сжатый рисунок записан сверху вниз");
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    Refuse(PictureFault::TooBig, "ширина или высота больше 1000000 точек");
  header.width = std::int32_t(width);
  header.height = std::int32_t(height);
  // A BMP file cannot exceed 4 GiB, so neither can its uncompressed pixels; this also bounds
  // the work a tiny RLE file can ask for.
  header.stride = (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4;
  if (std::uint64_t(height) > std::numeric_limits<std::uint32_t>::max() / header.stride)
    Refuse(PictureFault::TooBig, "точек больше, чем вмещает файл BMP");

  // Bit fields follow a 40- or 64-byte header; the longer Windows headers hold them inside.
  std::uint64_t paletteStart = kFileHeaderBytes + infoSize;
  std::array<std::uint8_t, 16> maskBytes{};
  if (masksInFile) {
    const bool inHeader = infoSize >= 52 && infoSize != 64;
    const std::size_t count = compression == kAlphaBitFields ? 16 : 12;
    if (inHeader) {
      std::copy_n(&info[40], 12, maskBytes.begin());
    } else {
      if (!source.ReadExactAt(paletteStart, maskBytes.data(), count)) Malformed("файл обрывается в масках цветов");
      paletteStart += count;
    }
    header.masks = CheckedMasks(U32(&maskBytes[0]), U32(&maskBytes[4]), U32(&maskBytes[8]), bitCount);
    header.rowKind = bitCount == 16 ? RowKind::Masked16 : RowKind::Masked32;
  } else if (bitCount == 16) {
    header.masks = CheckedMasks(0x7C00, 0x03E0, 0x001F, 16);
    header.rowKind = RowKind::Masked16;
  } else if (bitCount == 32) {
    header.masks = CheckedMasks(0xFF0000, 0x00FF00, 0x0000FF, 32);
    header.rowKind = RowKind::Masked32;
  } else if (bitCount == 24) {
    header.rowKind = RowKind::Bgr24;
  } else {
    header.rowKind = header.encoding == PixelEncoding::Plain ? IndexedKind(bitCount) : RowKind::Indexed8;
  }

  if (pixelOffset < paletteStart) Malformed("точки рисунка начинаются внутри заголовка");
  if (pixelOffset > fileSize) Malformed("точки рисунка начинаются за концом файла");

  // The palette, which only pictures of 8 bits or fewer use: OS/2 1.x entries are 3 bytes,
  // all others 4. Without a colour count (OS/2 headers, or a count of 0) the palette may be
  // short and end where the pixels begin; a stated count must have room for all of it.
  // Indexes beyond the stored entries are refused row by row.
  if (bitCount <= 8) {
    const std::uint64_t entryBytes = os2v1 ? 3 : 4;
    const std::uint64_t room = (pixelOffset - paletteStart) / entryBytes;
    const std::uint64_t indexes = std::uint64_t(1) << bitCount;
    const bool counted = infoSize >= 36 && coloursUsed != 0;
    if (counted && coloursUsed > room) Malformed("палитра не помещается перед точками рисунка");
    const std::uint64_t entries = std::min(counted ? coloursUsed : room, indexes);
    if (entries == 0) Malformed("нет палитры");
    std::vector<std::uint8_t> bytes(std::size_t(entries * entryBytes));
    if (!source.ReadExactAt(paletteStart, bytes.data(), bytes.size())) Malformed("файл обрывается в палитре");
    for (std::size_t i = 0; i < entries; ++i) {
      const std::uint8_t* entry = &bytes[i * entryBytes];
      header.palette.push_back({entry[2], entry[1], entry[0]});
    }
  }

  header.pixelOffset = pixelOffset;
  if (header.encoding == PixelEncoding::Plain) {
    header.pixelEnd = pixelOffset + header.stride * std::uint64_t(height);
    if (header.pixelEnd > fileSize) Malformed("файл короче, чем нужно для всех точек");
  } else {
    header.pixelEnd = fileSize;
  }
  return header;
}

}  // namespace talvek
