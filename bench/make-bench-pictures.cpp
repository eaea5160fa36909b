// Writes the large benchmark pictures: black and white rectangles with sparse noise,
// the same bytes on every run. A picture already present with the right size is kept.
//
//   talvek-make-bench-pictures [FOLDER]     (default build/bench-pictures)

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/SplitMix.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

struct Colour {
  std::uint8_t r, g, b;
};

// Index 1 and 7 are pure white; 2..5 are near-white and must count as dark.
constexpr int kBlack = 0, kWhite = 1, kNearWhite = 2;

std::array<Colour, 256> MakePalette() {
  std::array<Colour, 256> palette{};
  palette[0] = {0, 0, 0};
  palette[1] = {255, 255, 255};
  palette[2] = {254, 255, 255};
  palette[3] = {255, 254, 255};
  palette[4] = {255, 255, 254};
  palette[5] = {254, 254, 254};
  palette[6] = {128, 128, 128};
  palette[7] = {255, 255, 255};
  for (int i = 8; i < 256; ++i) palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  return palette;
}

struct Rect {
  int x0, y0, x1, y1, ink;
};

// A white page with rectangles on it and a little noise; hands out rows of palette indices.
class Scene {
 public:
  Scene(int width, int height, bool twoColours, std::uint64_t seed)
      : width_(width), twoColours_(twoColours), random_(seed) {
    const int count = int(std::int64_t(width) * height / (400 * 400)) + 8;
    for (int i = 0; i < count; ++i) rects_.push_back(RandomRect(width, height));
  }

  void Row(int y, Bytes& out) {
    out.assign(width_, kWhite);
    for (const Rect& r : rects_)
      if (y >= r.y0 && y < r.y1) std::fill(out.begin() + r.x0, out.begin() + r.x1, std::uint8_t(r.ink));
    for (int i = 0; i < width_ / 500; ++i) out[random_.Below(width_)] = NoiseInk();
    // Now and then a short streak of changing colours, so RLE needs its literal runs.
    if (random_.Below(40) == 0) {
      const int x = random_.Below(width_ - 32);
      for (int i = 0, n = 3 + random_.Below(28); i < n; ++i) out[x + i] = NoiseInk();
    }
  }

 private:
  // Edges on the 10-pixel cell lines, half-way through cells, or anywhere.
  int Edge(int limit) {
    const int v = random_.Below(limit + 1);
    switch (random_.Below(4)) {
      case 0:
      case 1:
        return v / 10 * 10;
      case 2:
        return std::min(limit, v / 10 * 10 + 5);
      default:
        return v;
    }
  }

  Rect RandomRect(int width, int height) {
    int x0 = Edge(width), x1 = Edge(width), y0 = Edge(height), y1 = Edge(height);
    // Keep most rectangles small so the page stays a mix of both colours.
    x1 = std::min(std::max(x0, x1), x0 + 20 + random_.Below(width / 8));
    y1 = std::min(std::max(y0, y1), y0 + 20 + random_.Below(height / 8));
    const int roll = random_.Below(20);
    const int ink = roll < 12 ? kBlack : roll < 19 || twoColours_ ? kWhite : kNearWhite;
    return {std::min(x0, width), std::min(y0, height), std::min(x1, width), std::min(y1, height), ink};
  }

  std::uint8_t NoiseInk() {
    if (twoColours_) return std::uint8_t(random_.Below(2));
    const int roll = random_.Below(16);
    return std::uint8_t(roll < 8 ? roll : 8 + random_.Below(248));
  }

  int width_;
  bool twoColours_;
  SplitMix random_;
  std::vector<Rect> rects_;
};

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// BITMAPFILEHEADER + BITMAPINFOHEADER + palette. A negative height stores rows top-down.
Bytes Header(int width, int height, int bits, int compression, std::uint32_t imageBytes,
             const std::vector<Colour>& palette) {
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + imageBytes);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, std::uint32_t(width));
  Put32(b, std::uint32_t(height));
  Put16(b, 1);
  Put16(b, std::uint32_t(bits));
  Put32(b, std::uint32_t(compression));
  Put32(b, imageBytes);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, std::uint32_t(palette.size()));
  Put32(b, 0);
  for (Colour c : palette) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  return b;
}

// One stored row from a row of palette indices.
void PackRow(const Bytes& ink, int bits, const std::array<Colour, 256>& palette, Bytes& out) {
  const std::size_t stride = (std::size_t(ink.size()) * bits + 31) / 32 * 4;
  out.assign(stride, 0);
  for (std::size_t x = 0; x < ink.size(); ++x) {
    if (bits == 24) {
      const Colour c = palette[ink[x]];
      out[3 * x] = c.b;
      out[3 * x + 1] = c.g;
      out[3 * x + 2] = c.r;
    } else if (bits == 8) {
      out[x] = ink[x];
    } else if (ink[x] != kWhite) {
      out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
}

// RLE8 of one row: repeat runs, literal runs for stretches of single pixels, then end of line.
void AppendRle8Row(const Bytes& ink, Bytes& out) {
  std::size_t x = 0;
  const std::size_t n = ink.size();
  auto runAt = [&](std::size_t i) {
    std::size_t j = i + 1;
    while (j < n && j - i < 255 && ink[j] == ink[i]) ++j;
    return j - i;
  };
  while (x < n) {
    std::size_t literal = 0;
    while (x + literal < n && literal < 255 && runAt(x + literal) == 1) ++literal;
    if (literal >= 3) {
      out.push_back(0);
      out.push_back(std::uint8_t(literal));
      out.insert(out.end(), ink.begin() + x, ink.begin() + x + literal);
      if (literal % 2) out.push_back(0);
      x += literal;
    } else {
      const std::size_t run = runAt(x);
      out.push_back(std::uint8_t(run));
      out.push_back(ink[x]);
      x += run;
    }
  }
  out.push_back(0);
  out.push_back(0);
}

struct Picture {
  std::string name;
  int width, height, bits;
  bool topDown, rle;
  std::uint64_t seed;
};

void Write(const fs::path& file, const Bytes& header, Scene& scene, const Picture& p,
           const std::array<Colour, 256>& palette) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  Bytes ink, row;
  for (int i = 0; i < p.height; ++i) {
    scene.Row(p.topDown ? i : p.height - 1 - i, ink);
    PackRow(ink, p.bits, palette, row);
    out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void Make(const fs::path& folder, const Picture& p) {
  const std::array<Colour, 256> palette = MakePalette();
  std::vector<Colour> stored;
  // 1-bit: index 0 is white and index 1 dark navy, so only the palette tells the colours.
  if (p.bits == 1) stored = {palette[kWhite], {0, 0, 32}};
  if (p.bits == 8) stored.assign(palette.begin(), palette.end());
  Scene scene(p.width, p.height, p.bits == 1, p.seed);
  const fs::path file = folder / p.name;

  Bytes rle;
  if (p.rle) {
    Bytes ink;
    for (int y = p.height - 1; y >= 0; --y) {
      scene.Row(y, ink);
      AppendRle8Row(ink, rle);
    }
    rle.back() = 1;  // the last end of line becomes the end of the picture
  }
  const std::uint32_t imageBytes =
      p.rle ? std::uint32_t(rle.size())
            : std::uint32_t((std::uint64_t(p.width) * p.bits + 31) / 32 * 4 * std::uint64_t(p.height));
  const Bytes header = Header(p.width, p.topDown ? -p.height : p.height, p.bits, p.rle ? 1 : 0, imageBytes, stored);
  const std::uintmax_t size = header.size() + imageBytes;

  std::error_code error;
  if (fs::file_size(file, error) == size && !error) {
    std::cout << file.string() << ": present\n";
    return;
  }
  if (p.rle) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(rle.data()), std::streamsize(rle.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  } else {
    Write(file, header, scene, p, palette);
  }
  std::cout << file.string() << ": written\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: talvek-make-bench-pictures [FOLDER]\n";
    return 2;
  }
  try {
    const fs::path folder = argc == 2 ? argv[1] : "build/bench-pictures";
    fs::create_directories(folder);
    const Picture pictures[] = {
        {"rgb24-8000.bmp", 8000, 8000, 24, false, false, 1},
        {"mono1-16000.bmp", 16000, 16000, 1, true, false, 2},
        {"pal8-10000.bmp", 10000, 10000, 8, true, false, 3},
        {"rle8-10000.bmp", 10000, 10000, 8, false, true, 4},
        // At coefficient 1 the largest puzzle the window shows, for timing its repaint.
        {"pal8-1001.bmp", 1001, 1001, 8, false, false, 5},
        // The picture page's look ahead: the coefficients' line on a picture of 1000 x 1000, the
        // cells in the preview of one of 4000 x 4000.
        {"rgb24-1000.bmp", 1000, 1000, 24, false, false, 6},
        {"rgb24-4000.bmp", 4000, 4000, 24, false, false, 7},
    };
    for (const Picture& p : pictures) Make(folder, p);
  } catch (const std::exception& e) {
    std::cerr << "talvek-make-bench-pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
