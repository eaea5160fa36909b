#pragma once

// The reference that the reader's fast white counts and the conversion are checked against:
// counted one pixel at a time, from the colours.

#include <cstdint>
#include <span>
#include <string>

#include "BmpWriter.h"
#include "PixelSource.h"

namespace talvek::testing {

// Adds the pure-white pixels of each whole block of k pixels of `row` to counts[block].
void AddWhiteCountsOf(std::span<const Rgb> row, int k, std::span<std::uint32_t> counts);

// Reads the remaining rows through both RowColours and AddWhiteCounts, and expects the
// reader's white counts to be those of the colours.
void ExpectWhiteCountsMatchColours(PixelSource& source, int k);

// The puzzle file's text for the picture: a line of '0' and '1' per row of k x k cells,
// '1' where fewer than half of the cell's pixels are pure white, each line ended by CR LF.
std::string ReferencePuzzle(const TestPicture& picture, int k);

}  // namespace talvek::testing
