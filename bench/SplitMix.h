#pragma once

#include <cstdint>

// splitmix64: tiny, fast, and the same sequence on every platform, so every run of a
// benchmark makes the same pictures and puzzles.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1.
  int Below(int n) { return int(Next() % std::uint64_t(n)); }
  // [0, 1).
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }

 private:
  std::uint64_t state_;
};
