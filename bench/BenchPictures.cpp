#include "bench/BenchPictures.h"

#include <algorithm>
#include <cmath>

#include "bench/SplitMix.h"

namespace talvek::bench {

GreyPicture::GreyPicture(int width, int height, int blobs, std::uint64_t seed, double contrast)
    : width_(width), height_(height), contrast_(contrast) {
  SplitMix random(seed);
  for (int i = 0; i < blobs; ++i)
    blobs_.push_back({random.Unit() * width, random.Unit() * height, (0.08 + 0.25 * random.Unit()) * width,
                      random.Unit() < 0.5 ? -0.8 : 0.6});
}

double GreyPicture::At(int x, int y) const {
  double shade = 0.05 + 0.25 * double(x) / width_ - 0.2 * double(y) / height_;
  for (const Blob& b : blobs_) {
    const double dx = (x - b.x) / b.radius, dy = (y - b.y) / b.radius;
    shade += b.weight * std::exp(-(dx * dx + dy * dy));
  }
  return std::clamp(0.5 + contrast_ * shade, 0.0, 1.0);
}

Pixels Threshold(const GreyPicture& picture) {
  Pixels white(std::size_t(picture.Height()), std::vector<bool>(std::size_t(picture.Width()), false));
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) white[y][x] = picture.At(x, y) >= 0.5;
  return white;
}

Pixels Noisy(Pixels white, double share, std::uint64_t seed) {
  SplitMix random(seed);
  for (auto& row : white)
    for (std::size_t x = 0; x < row.size(); ++x)
      if (random.Unit() < share) row[x] = !row[x];
  return white;
}

Pixels Specks(Pixels white, int side, double share, std::uint64_t seed) {
  SplitMix random(seed);
  const int height = int(white.size()), width = int(white[0].size());
  const int count = int(share * width * height / (side * side));
  for (int i = 0; i < count; ++i) {
    const int x0 = random.Below(width - side + 1), y0 = random.Below(height - side + 1);
    for (int y = y0; y < y0 + side; ++y)
      for (int x = x0; x < x0 + side; ++x) white[y][x] = !white[y][x];
  }
  return white;
}

Pixels Dithered(const GreyPicture& picture, int dot) {
  const int w = (picture.Width() + dot - 1) / dot, h = (picture.Height() + dot - 1) / dot;
  std::vector<std::vector<double>> grey(std::size_t(h), std::vector<double>(std::size_t(w), 0.0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grey[y][x] = picture.At(std::min(x * dot + dot / 2, picture.Width() - 1),
                              std::min(y * dot + dot / 2, picture.Height() - 1));
  Pixels white(std::size_t(picture.Height()), std::vector<bool>(std::size_t(picture.Width()), false));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool isWhite = grey[y][x] >= 0.5;
      const double error = grey[y][x] - (isWhite ? 1.0 : 0.0);
      if (x + 1 < w) grey[y][x + 1] += error * 7 / 16;
      if (y + 1 < h && x > 0) grey[y + 1][x - 1] += error * 3 / 16;
      if (y + 1 < h) grey[y + 1][x] += error * 5 / 16;
      if (y + 1 < h && x + 1 < w) grey[y + 1][x + 1] += error * 1 / 16;
      for (int py = y * dot; py < std::min((y + 1) * dot, picture.Height()); ++py)
        for (int px = x * dot; px < std::min((x + 1) * dot, picture.Width()); ++px) white[py][px] = isWhite;
    }
  return white;
}

}  // namespace talvek::bench
