#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "picture/PixelSource.h"

namespace talvek::test {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// A picture described pixel by pixel, top row first.
struct TestPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  TestPicture(int w, int h, Rgb fill = kWhite) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  void Fill(int x0, int y0, int w, int h, Rgb colour);
};

// A plain 24-bit BMP with a 40-byte header, rows stored bottom-up.
std::vector<std::uint8_t> EncodeBmp24(const TestPicture& picture);

// The stored form of a test BMP. The compression code is written as given, so a test
// may also write combinations a reader must refuse.
struct BmpFormat {
  enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kRle24 = 4 };
  int headerSize = 40;  // 12: OS/2 1.x (3-byte palette entries); 16, 64: OS/2 2.x; 40, 108, 124: Windows
  int bitCount = 24;
  std::uint32_t compression = kRgb;
  std::vector<Rgb> palette;                    // for 8 bits or fewer
  std::uint32_t red = 0, green = 0, blue = 0;  // channel masks of 16 or 32 bits (bit fields, or the defaults)
  std::uint32_t alpha = 0;                     // filled with ones in every stored pixel, to be ignored
  bool topDown = false;
};

// Headers for `format` around pixel data already in stored form.
std::vector<std::uint8_t> EncodeBmpWith(const BmpFormat& format, int width, int height,
                                        std::span<const std::uint8_t> pixelData);
// The picture in `format`: uncompressed rows, or RLE with plain runs and one end of line per row.
// Each colour of an indexed picture must be in the palette; masked colours go to the nearest level.
std::vector<std::uint8_t> EncodeBmp(const TestPicture& picture, const BmpFormat& format);

// Overwrites a little-endian field of an encoded file.
void Patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);
void Patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
std::string FileText(const std::filesystem::path& file);  // the bytes as they are, no newline translation

}  // namespace talvek::test
