#pragma once

#include <cstdint>
#include <filesystem>

#include "bands/WhiteLevel.h"
#include "puzzle/CellWhites.h"
#include "puzzle/PuzzleGrid.h"

namespace talvek {

// Smallest and largest cell side in picture pixels.
inline constexpr int MinCoefficient = 1;
inline constexpr int MaxCoefficient = 200;

// A block of k x k pixels with `whitePixels` pure-white ones is filled when fewer than half are white.
// Inline: it runs once per cell of every conversion.
inline bool IsCellFilled(std::uint32_t whitePixels, int k) {
  return 2 * std::uint64_t(whitePixels) < std::uint64_t(k) * std::uint64_t(k);
}

// Reads the picture and overwrites PuzzleGrid's Cols, Rows and meaningful cells; the white
// pixels are those white at `whiteLevel`. On any failure PuzzleGrid is left exactly as it was.
void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, WhiteLevel whiteLevel = {});
// The same, also giving each cell's white pixels; on a failure `whites` too is left as it was.
void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, CellWhites& whites,
                    WhiteLevel whiteLevel = {});

}  // namespace talvek
