#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bands/BandBlocks.h"
#include "bands/BitPlanes.h"
#include "bands/BlockRuns.h"
#include "bands/WhiteLevel.h"

namespace talvek {

// The pure-white pixels of one band of rows, per block of columns. The picture's reader
// adds each row of the band in the form its layout gives (a row of bits, or runs), and the
// totals are taken once, at the end of the band.
class WhiteBand : public BandBlocks {
 public:
  // Block b holds the pixels [edges[b], edges[b + 1]) of rows `width` pixels wide (edges
  // rising, the last at most `width`); a band holds at most `maxRows` rows. The pixels that
  // count are those white at `level`.
  WhiteBand(std::int32_t width, std::vector<std::int32_t> edges, std::int32_t maxRows, WhiteLevel level = {});

  WhiteLevel Level() const { return level_; }
  WhiteBand(const WhiteBand&) = delete;
  WhiteBand& operator=(const WhiteBand&) = delete;

  // One row's white pixels as bits (or, with `countClear`, its clear bits), read in whole
  // 64-bit words.
  void AddBits(const std::uint8_t* bits, BitOrder order, bool countClear);
  // White pixels [x0, x1) of one row.
  void AddRun(std::int32_t x0, std::int32_t x1) { runs_.Add(x0, x1, 1); }

  // Adds the band's white pixels of each block to counts[block], one count per block, and
  // starts the next band.
  void TakeCounts(std::span<std::uint32_t> counts);

 private:
  WhiteLevel level_;
  BitPlanes bits_;
  BitOrder order_ = BitOrder::LowFirst;
  BlockRuns<std::uint32_t> runs_;
};

}  // namespace talvek
