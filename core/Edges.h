#pragma once

#include <cstdint>
#include <vector>

namespace talvek {

// Cuts of a row (or a column) of pixels into blocks: block b holds the pixels
// [edges[b], edges[b + 1]).

// `count` blocks of `k` pixels from the start: 0, k, 2k, ...
std::vector<std::int32_t> EvenEdges(int k, std::int32_t count);

// [0, length) in `count` blocks (1 <= count <= length) whose sizes differ by one at most.
std::vector<std::int32_t> SpreadEdges(std::int32_t length, std::int32_t count);

// `edges` itself, once checked that they rise and lie in [0, width].
std::vector<std::int32_t> CheckedEdges(std::vector<std::int32_t> edges, std::int32_t width);

}  // namespace talvek
