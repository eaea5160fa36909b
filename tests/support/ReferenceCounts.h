#pragma once

// The reference that the reader's fast white counts, its averaging and the conversion are
// checked against: counted one pixel at a time, from the colours.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bands/WhiteLevel.h"
#include "picture/PixelSource.h"
#include "tests/support/BmpWriter.h"

namespace talvek::test {

// Adds the pixels white at `level` of each block [edges[b], edges[b + 1]) of `row` to counts[b].
void AddWhiteCountsOf(std::span<const Rgb> row, std::span<const std::int32_t> edges, std::span<std::uint32_t> counts,
                      WhiteLevel level = {});

// Bands of `rows` rows from the top of a picture `height` rows high, the last one holding
// what is left.
std::vector<std::int32_t> BandEdges(std::int32_t height, std::int32_t rows);

// Reads the remaining rows through a band walk, bands of `bandRows` rows, both as white
// counts per block between `columnEdges` and as colours, and expects each band's white
// counts to be those of the colours.
void ExpectWhiteCountsMatchColours(PixelSource& source, const std::vector<std::int32_t>& columnEdges,
                                   std::int32_t bandRows, WhiteLevel level = {});

// The pure-white pixels of each k x k block of the picture, row by row, whole blocks only.
std::vector<std::uint32_t> ReferenceWhiteCounts(const TestPicture& picture, int k, WhiteLevel level = {});

// The puzzle file's text for the picture: a line of '0' and '1' per row of k x k cells,
// '1' where fewer than half of the cell's pixels are white at `level`, each line ended by CR LF.
std::string ReferencePuzzle(const TestPicture& picture, int k, WhiteLevel level = {});

// The picture averaged down to width x height, each pixel the rounded mean of its block
// (block t of a side L cut into T starts at ceil(t * L / T)).
std::vector<Rgb> ReferenceScaleDown(const TestPicture& picture, int width, int height);

}  // namespace talvek::test
