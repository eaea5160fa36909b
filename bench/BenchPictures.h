#pragma once

// The grey pictures the benchmarks make puzzles from, and the ways they are turned black and
// white: thresholded, with noise, or dithered.

#include <cstdint>
#include <vector>

namespace talvek::bench {

// A grey picture, 0 black .. 1 white: soft blobs over a gradient, like a photograph's shapes.
// A `contrast` below 1 draws every shade nearer the middle grey, as in a dull photograph.
class GreyPicture {
 public:
  GreyPicture(int width, int height, int blobs, std::uint64_t seed, double contrast = 1);
  double At(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Blob {
    double x, y, radius, weight;
  };
  int width_, height_;
  double contrast_;
  std::vector<Blob> blobs_;
};

// Black and white pixels, true white.
using Pixels = std::vector<std::vector<bool>>;

Pixels Threshold(const GreyPicture& picture);
// Each pixel turned the other way with chance `share`.
Pixels Noisy(Pixels white, double share, std::uint64_t seed);
// Squares of `side` x `side` pixels turned the other way, anywhere, together about `share` of the picture.
Pixels Specks(Pixels white, int side, double share, std::uint64_t seed);
// Floyd-Steinberg error diffusion, the usual way to print grey with black ink alone, in dots
// of `dot` x `dot` pixels.
Pixels Dithered(const GreyPicture& picture, int dot = 1);

}  // namespace talvek::bench
