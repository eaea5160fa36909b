#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "PixelSource.h"

namespace talvek::testing {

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

void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace talvek::testing
