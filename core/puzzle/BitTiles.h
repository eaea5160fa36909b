#pragma once

#include <array>
#include <cstdint>

namespace talvek {

// The column-major PuzzleGrid and the row-major forms of a grid (the cells of a conversion,
// the lines of the puzzle file) meet in square tiles of 64 x 64 bits, turned in a few word
// operations per row of the tile instead of a visit to each cell in turn.
inline constexpr std::int32_t kTileSide = 64;
using BitTile = std::array<std::uint64_t, kTileSide>;

// Word i holds row i, bit j its column j; afterwards word i holds column i, bit j its row j.
void TransposeBits(BitTile& tile);

// Moving between bits and cells, `count` (at most 64) of them, the first in bit 0:
// bit i set where cells[i] == 1;
std::uint64_t FilledBits(const std::int32_t* cells, std::int32_t count);
// cells[i] = bit i;
void WriteCells(std::uint64_t bits, std::int32_t count, std::int32_t* cells);
// digits[i] = '1' where bit i is set, else '0'.
void WriteDigits(std::uint64_t bits, std::int32_t count, char* digits);

}  // namespace talvek
