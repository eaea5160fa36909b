#include "tests/support/PngWriter.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace talvek::test {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Adam7: the first column and row of each pass, and its steps.
constexpr std::array<std::array<int, 4>, 7> kPasses{
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// Packs the samples of the pixels at xs of row y, after a filter byte of 0.
void PutScanline(const PngPicture& picture, int y, int x0, int dx, std::vector<std::uint8_t>& out) {
  const int channels = picture.Channels();
  out.push_back(0);
  std::uint32_t bits = 0;
  int held = 0;
  for (int x = x0; x < picture.width; x += dx)
    for (int c = 0; c < channels; ++c) {
      const std::uint16_t sample = picture.samples[(std::size_t(y) * picture.width + x) * channels + c];
      if (picture.depth == 16) {
        out.push_back(std::uint8_t(sample >> 8));
        out.push_back(std::uint8_t(sample));
        continue;
      }
      bits = bits << picture.depth | sample;
      held += picture.depth;
      if (held == 8) out.push_back(std::uint8_t(bits)), bits = 0, held = 0;
    }
  if (held > 0) out.push_back(std::uint8_t(bits << (8 - held)));
}

}  // namespace

int PngPicture::Channels() const {
  switch (colourType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
  std::vector<std::uint8_t> raw;
  if (picture.interlaced) {
    for (const auto& pass : kPasses)
      if (pass[0] < picture.width)
        for (int y = pass[1]; y < picture.height; y += pass[3]) PutScanline(picture, y, pass[0], pass[2], raw);
  } else {
    for (int y = 0; y < picture.height; ++y) PutScanline(picture, y, 0, 1, raw);
  }
  std::vector<std::uint8_t> packed(compressBound(uLong(raw.size())));
  uLongf packedSize = uLongf(packed.size());
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(packedSize);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, std::uint32_t(picture.width));
  Put32(header, std::uint32_t(picture.height));
  header.insert(header.end(), {std::uint8_t(picture.depth), std::uint8_t(picture.colourType), 0, 0,
                               std::uint8_t(picture.interlaced ? 1 : 0)});
  PutChunk(out, "IHDR", header);
  if (!picture.palette.empty()) {
    std::vector<std::uint8_t> entries;
    for (const Rgb& colour : picture.palette) entries.insert(entries.end(), {colour.r, colour.g, colour.b});
    PutChunk(out, "PLTE", entries);
  }
  std::vector<std::uint8_t> transparency = picture.paletteAlpha;
  const auto put16 = [&](std::uint16_t value) {
    transparency.insert(transparency.end(), {std::uint8_t(value >> 8), std::uint8_t(value)});
  };
  if (picture.transparentGrey) put16(*picture.transparentGrey);
  if (picture.transparentRgb)
    for (std::uint16_t value : *picture.transparentRgb) put16(value);
  if (!transparency.empty()) PutChunk(out, "tRNS", transparency);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodePng(const TestPicture& picture) {
  PngPicture png;
  png.width = picture.width, png.height = picture.height;
  for (const Rgb& colour : picture.pixels) png.samples.insert(png.samples.end(), {colour.r, colour.g, colour.b});
  return EncodePng(png);
}

void PatchPngHeader(std::vector<std::uint8_t>& png, std::size_t offset, std::uint32_t value, int bytes) {
  constexpr std::size_t kData = 16, kLength = 13;
  for (int i = 0; i < bytes; ++i)
    png.at(kData + offset + std::size_t(i)) = std::uint8_t(value >> (8 * (bytes - 1 - i)));
  const std::uint32_t crc = std::uint32_t(crc32(0, png.data() + kData - 4, kLength + 4));
  for (int i = 0; i < 4; ++i) png.at(kData + kLength + std::size_t(i)) = std::uint8_t(crc >> (24 - 8 * i));
}

}  // namespace talvek::test
