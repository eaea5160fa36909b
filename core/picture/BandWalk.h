#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

namespace talvek {

class PixelSource;

// What a band walk feeds: the rows of each band as the picture's reader reads them, then
// the end of the band. Band b holds the picture's rows [rowEdges[b], rowEdges[b + 1]),
// counted from the top; the bands of one sink come whole, one after another.
class BandSink {
 public:
  virtual ~BandSink() = default;
  // The source's current row, which lies in the band being filled.
  virtual void AddRow(PixelSource& source) = 0;
  virtual void EndBand(std::int32_t band) = 0;
};

// Feeds every band to `sink`, in the order the file stores the rows. Rows outside every
// band are read (and so checked) too.
void WalkBands(PixelSource& source, std::span<const std::int32_t> rowEdges, BandSink& sink);

// The same for `file`, already open in `source`, whose bands several readers may share:
// where the rows can be sought and the picture is large, each of up to as many threads as
// this process may run on reads a part of the bands into a sink of its own from `makeSink`
// (called on this thread). Rows outside every band may then be left unread.
void WalkBandsOfFile(const std::filesystem::path& file, PixelSource& source, std::span<const std::int32_t> rowEdges,
                     const std::function<std::unique_ptr<BandSink>()>& makeSink);

}  // namespace talvek
