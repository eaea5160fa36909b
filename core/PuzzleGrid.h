#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvek {

inline constexpr int MaxGridSide = 1001;

struct TPuzzleGrid {
  std::int32_t Cols = 0;
  std::int32_t Rows = 0;
  // Cells[col][row]: 1 filled, 0 empty.
  std::int32_t Cells[MaxGridSide][MaxGridSide] = {};
};

// The one puzzle the program holds; only ConvertPicture writes it.
extern TPuzzleGrid PuzzleGrid;

// Smallest and largest cell side in picture pixels.
inline constexpr int MinCoefficient = 1;
inline constexpr int MaxCoefficient = 200;

// A block of k x k pixels with `whitePixels` pure-white ones is filled when fewer than half are white.
// Inline: it runs once per cell of every conversion.
inline bool IsCellFilled(std::uint32_t whitePixels, int k) {
  return 2 * std::uint64_t(whitePixels) < std::uint64_t(k) * std::uint64_t(k);
}

// Reads the picture and overwrites PuzzleGrid's Cols, Rows and meaningful cells.
// On any failure PuzzleGrid is left exactly as it was.
void ConvertPicture(int Coefficient, const std::filesystem::path& fileName);

// "10x8" for a 100 x 80 picture and coefficient 10. Throws std::domain_error for k == 0.
std::string SizePreviewText(std::int64_t width, std::int64_t height, int Coefficient);

}  // namespace talvek
