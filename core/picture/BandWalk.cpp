#include "picture/BandWalk.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "picture/ByteSource.h"
#include "picture/PictureMessages.h"
#include "picture/PixelSource.h"
#include "platform/Cores.h"
#include "platform/FanOut.h"

namespace talvek {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kPixelsWorthSplitting = std::int64_t(1) << 22;
// Measured with 1 to 12 threads on a machine of 15 processors: past 4 the benchmark pictures
// convert no faster, and often slower; reading memory, not counting, is then the limit.
constexpr unsigned kMaxThreads = 4;

// Reads up to `storedRows` rows from where the source stands and feeds those in a band.
void WalkStoredRows(PixelSource& source, std::span<const std::int32_t> rowEdges, std::int32_t storedRows,
                    BandSink& sink) {
  const std::int32_t bands = std::int32_t(rowEdges.size()) - 1;
  std::int32_t band = -1;  // the band being filled, or -1 between bands
  std::int32_t y = 0;
  for (std::int32_t read = 0; read < storedRows && source.NextRow(y); ++read) {
    if (band < 0 || y < rowEdges[band] || y >= rowEdges[band + 1]) {
      if (band >= 0) sink.EndBand(band);
      band = std::int32_t(std::upper_bound(rowEdges.begin(), rowEdges.end(), y) - rowEdges.begin()) - 1;
      if (band >= bands) band = -1;
      if (band < 0) continue;
    }
    sink.AddRow(source);
  }
  source.CheckFileWhole();
  if (band >= 0) sink.EndBand(band);
}

// The stored rows that hold bands [firstBand, endBand), as a first stored index and a count.
struct StoredRange {
  std::int32_t first;
  std::int32_t count;
};

StoredRange StoredRowsOfBands(const PixelSource& source, std::span<const std::int32_t> rowEdges, std::int32_t firstBand,
                              std::int32_t endBand) {
  const std::int32_t top = rowEdges[firstBand], bottom = rowEdges[endBand];  // bottom: one past the last row
  return {source.TopDown() ? top : source.Height() - bottom, bottom - top};
}

// Parts of the bands for threads to take one at a time, as edges between bands: as many
// whole bands as fit one mapped window of the reader, so that no two threads map the same
// pages, and a thread that starts late or runs slowly takes fewer parts.
std::vector<std::int32_t> PartEdges(const PixelSource& source, std::span<const std::int32_t> rowEdges) {
  const std::uint64_t rowBytes = std::max<std::uint64_t>(1, source.StoredRowBytes());
  const std::int64_t rowsPerPart =
      std::max<std::int64_t>(1, std::int64_t((ByteSource::kLoanBytes - ChunkReader::kReadableAfter) / rowBytes));
  const std::int32_t bands = std::int32_t(rowEdges.size()) - 1;
  std::vector<std::int32_t> parts{0};
  for (std::int32_t band = 1; band < bands; ++band)
    if (rowEdges[band + 1] - rowEdges[parts.back()] > rowsPerPart) parts.push_back(band);
  parts.push_back(bands);
  return parts;
}

unsigned ThreadsFor(const PixelSource& source, std::size_t parts) {
  if (!source.CanSeek()) return 1;
  if (std::int64_t(source.Width()) * source.Height() < kPixelsWorthSplitting) return 1;
  return unsigned(std::min<std::size_t>({platform::UsableCores(), kMaxThreads, parts}));
}

}  // namespace

void WalkBands(PixelSource& source, std::span<const std::int32_t> rowEdges, BandSink& sink) {
  WalkStoredRows(source, rowEdges, source.Height(), sink);
}

void WalkBandsOfFile(const std::filesystem::path& file, PixelSource& first, std::span<const std::int32_t> rowEdges,
                     const std::function<std::unique_ptr<BandSink>()>& makeSink) {
  const std::vector<std::int32_t> parts = PartEdges(first, rowEdges);
  const unsigned threads = ThreadsFor(first, parts.size() - 1);
  if (threads == 1) {
    const std::unique_ptr<BandSink> sink = makeSink();
    return WalkBands(first, rowEdges, *sink);
  }
  std::vector<std::unique_ptr<BandSink>> sinks;
  for (unsigned thread = 0; thread < threads; ++thread) sinks.push_back(makeSink());
  std::atomic<std::size_t> nextPart{0};
  const auto walkParts = [&](PixelSource& source, unsigned thread, const std::atomic<bool>& stop) {
    for (std::size_t part; !stop && (part = nextPart.fetch_add(1)) + 1 < parts.size();) {
      const StoredRange range = StoredRowsOfBands(source, rowEdges, parts[part], parts[part + 1]);
      source.SeekToStoredRow(range.first);
      WalkStoredRows(source, rowEdges, range.count, *sinks[thread]);
    }
  };
  // The calling thread reads with the source it opened; the others each open the file again.
  platform::FanOut(threads, [&](unsigned thread, const std::atomic<bool>& stop) {
    if (thread == 0) return walkParts(first, thread, stop);
    PixelSource source(file, first.CodecsUsed());
    if (source.Width() != first.Width() || source.Height() != first.Height()) throw ChangedWhileRead(file);
    walkParts(source, thread, stop);
  });
}

}  // namespace talvek
