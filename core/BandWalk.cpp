#include "BandWalk.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "FileErrorText.h"
#include "PictureError.h"
#include "PixelSource.h"
#include "platform/Cores.h"

namespace talvek {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kPixelsWorthSplitting = std::int64_t(1) << 22;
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

unsigned ThreadsFor(const PixelSource& source, std::int32_t bands) {
  if (!source.CanSeek()) return 1;
  if (std::int64_t(source.Width()) * source.Height() < kPixelsWorthSplitting) return 1;
  return std::min({platform::UsableCores(), kMaxThreads, unsigned(std::max(1, bands))});
}

}  // namespace

void WalkBands(PixelSource& source, std::span<const std::int32_t> rowEdges, BandSink& sink) {
  WalkStoredRows(source, rowEdges, source.Height(), sink);
}

void WalkBandsOfFile(const std::filesystem::path& file, PixelSource& first, std::span<const std::int32_t> rowEdges,
                     const std::function<std::unique_ptr<BandSink>()>& makeSink) {
  const std::int32_t bands = std::int32_t(rowEdges.size()) - 1;
  const unsigned threads = ThreadsFor(first, bands);
  if (threads == 1) {
    const std::unique_ptr<BandSink> sink = makeSink();
    return WalkBands(first, rowEdges, *sink);
  }
  std::vector<std::unique_ptr<BandSink>> sinks;
  for (unsigned part = 0; part < threads; ++part) sinks.push_back(makeSink());
  std::vector<std::exception_ptr> failures(threads);
  const auto bandsBefore = [&](unsigned part) { return std::int32_t(std::int64_t(bands) * part / threads); };
  const auto walkPart = [&](PixelSource& source, unsigned part) {
    const StoredRange range = StoredRowsOfBands(source, rowEdges, bandsBefore(part), bandsBefore(part + 1));
    source.SeekToStoredRow(range.first);
    WalkStoredRows(source, rowEdges, range.count, *sinks[part]);
  };
  std::vector<std::thread> workers;
  for (unsigned part = 1; part < threads; ++part) {
    workers.emplace_back([&, part] {
      try {
        PixelSource source(file);
        if (source.Width() != first.Width() || source.Height() != first.Height())
          throw PictureError(PictureFault::Malformed, "Рисунок «" + DisplayName(file) + "» изменился во время чтения.");
        walkPart(source, part);
      } catch (...) {
        failures[part] = std::current_exception();
      }
    });
  }
  try {
    walkPart(first, 0);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace talvek
