#pragma once

#include <cstdint>
#include <filesystem>

#include "bands/WhiteLevel.h"
#include "nonogram/Nonogram.h"
#include "puzzle/CellWhites.h"
#include "puzzle/FillShare.h"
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

// How a conversion decides the cells beside the coefficient; the defaults are the program's rule.
struct CellRule {
  WhiteLevel white;   // which pixels are white
  FillShare fill;     // how much of a block must be dark
  bool trim = false;  // drop the empty rows and columns at the grid's edges (none of a grid all empty)
  friend bool operator==(const CellRule&, const CellRule&) = default;
};

// Reads the picture and overwrites PuzzleGrid's Cols, Rows and meaningful cells by `rule`.
// On any failure PuzzleGrid is left exactly as it was.
void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule);
// The same, also giving each cell's white pixels; on a failure `whites` too is left as it was.
void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, CellWhites& whites, const CellRule& rule);
// The same with only the white pixels chosen by `whiteLevel`.
inline void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, WhiteLevel whiteLevel = {}) {
  ConvertPicture(Coefficient, fileName, CellRule{whiteLevel, FillShare(), false});
}
inline void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, CellWhites& whites,
                           WhiteLevel whiteLevel = {}) {
  ConvertPicture(Coefficient, fileName, whites, CellRule{whiteLevel, FillShare(), false});
}

// The cells the conversion would give, without touching PuzzleGrid: for looking ahead on another
// thread while the window holds its puzzle.
Solution PictureCells(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule);

}  // namespace talvek
