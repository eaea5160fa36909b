#include "ConvertPicture.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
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

struct GridShape {
  int k;
  std::int32_t cols;
  std::int32_t rows;
};

// The cell states of one conversion, row by row, before they are committed to PuzzleGrid.
using CellBuffer = std::vector<std::uint8_t>;

void CheckFitsGrid(const std::filesystem::path& file, std::int32_t width, std::int32_t height, const GridShape& shape) {
  if (shape.cols <= MaxGridSide && shape.rows <= MaxGridSide) return;
  const std::int32_t longer = std::max(width, height);
  const std::int64_t smallestFitting = longer / (MaxGridSide + 1) + 1;
  std::string remedy =
      smallestFitting <= MaxCoefficient
          ? "Возьмите коэффициент не меньше " + std::to_string(smallestFitting) + "."
          : "Такой рисунок слишком велик даже при наибольшем коэффициенте " + std::to_string(MaxCoefficient) + ".";
  throw PictureError(PictureFault::TooBig, "Рисунок " + Quoted(file) + " при коэффициенте " + std::to_string(shape.k) +
                                               " даёт кроссворд " + std::to_string(shape.cols) + "x" +
                                               std::to_string(shape.rows) + ", а наибольший размер кроссворда " +
                                               std::to_string(MaxGridSide) + "x" + std::to_string(MaxGridSide) + ". " +
                                               remedy);
}

// Counts the white pixels of the bands that the rows read from `source` fall into,
// until `storedRows` rows have been read. The bands met are whole, because callers
// split the picture at band boundaries.
void ConvertStoredRows(PixelSource& source, const GridShape& shape, std::int32_t storedRows, CellBuffer& cells) {
  std::vector<std::uint32_t> whiteCounts(std::size_t(shape.cols), 0);
  std::int32_t band = -1;
  const auto finishBand = [&] {
    if (band < 0) return;
    std::uint8_t* out = cells.data() + std::size_t(band) * std::size_t(shape.cols);
    for (std::int32_t col = 0; col < shape.cols; ++col) out[col] = IsCellFilled(whiteCounts[col], shape.k) ? 1 : 0;
    std::fill(whiteCounts.begin(), whiteCounts.end(), 0);
  };
  std::int32_t y = 0;
  for (std::int32_t read = 0; read < storedRows && source.NextRow(y); ++read) {
    const std::int32_t rowBand = y / shape.k;
    if (rowBand >= shape.rows) continue;  // below the last whole band
    if (rowBand != band) {
      finishBand();
      band = rowBand;
    }
    source.AddWhiteCounts(shape.k, whiteCounts);
  }
  source.CheckFileWhole();
  finishBand();
}

// The stored rows that hold bands [firstBand, endBand), as a first stored index and a count.
struct StoredRange {
  std::int32_t first;
  std::int32_t count;
};

StoredRange StoredRowsOfBands(std::int32_t height, bool topDown, const GridShape& shape, std::int32_t firstBand,
                              std::int32_t endBand) {
  const std::int32_t top = firstBand * shape.k;
  const std::int32_t bottom = endBand * shape.k;  // one past the last row
  return topDown ? StoredRange{top, bottom - top} : StoredRange{height - bottom, bottom - top};
}

unsigned ThreadsFor(const PixelSource& source, const GridShape& shape) {
  if (!source.CanSeek()) return 1;
  if (std::int64_t(source.Width()) * source.Height() < kPixelsWorthSplitting) return 1;
  return std::min({platform::UsableCores(), kMaxThreads, unsigned(std::max(1, shape.rows))});
}

void ConvertInParallel(const std::filesystem::path& file, PixelSource& first, bool topDown, const GridShape& shape,
                       unsigned threads, CellBuffer& cells) {
  std::vector<std::exception_ptr> failures(threads);
  std::vector<std::thread> workers;
  const auto bandsBefore = [&](unsigned part) { return std::int32_t(std::int64_t(shape.rows) * part / threads); };
  for (unsigned part = 1; part < threads; ++part) {
    workers.emplace_back([&, part] {
      try {
        PixelSource source(file);
        if (source.Width() != first.Width() || source.Height() != first.Height())
          throw PictureError(PictureFault::Malformed, "Рисунок " + Quoted(file) + " изменился во время чтения.");
        const StoredRange range =
            StoredRowsOfBands(source.Height(), topDown, shape, bandsBefore(part), bandsBefore(part + 1));
        source.SeekToStoredRow(range.first);
        ConvertStoredRows(source, shape, range.count, cells);
      } catch (...) {
        failures[part] = std::current_exception();
      }
    });
  }
  try {
    const StoredRange range = StoredRowsOfBands(first.Height(), topDown, shape, 0, bandsBefore(1));
    first.SeekToStoredRow(range.first);
    ConvertStoredRows(first, shape, range.count, cells);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void CommitToPuzzleGrid(const GridShape& shape, const CellBuffer& cells) {
  PuzzleGrid.Cols = shape.cols;
  PuzzleGrid.Rows = shape.rows;
  // The buffer keeps rows together and the grid columns: copy in tiles that stay in cache.
  constexpr std::int32_t kTile = 64;
  for (std::int32_t col0 = 0; col0 < shape.cols; col0 += kTile)
    for (std::int32_t row0 = 0; row0 < shape.rows; row0 += kTile)
      for (std::int32_t col = col0; col < std::min(col0 + kTile, shape.cols); ++col)
        for (std::int32_t row = row0; row < std::min(row0 + kTile, shape.rows); ++row)
          PuzzleGrid.Cells[col][row] = cells[std::size_t(row) * std::size_t(shape.cols) + std::size_t(col)];
}

}  // namespace

void ConvertPicture(int Coefficient, const std::filesystem::path& fileName) {
  if (Coefficient < MinCoefficient || Coefficient > MaxCoefficient)
    throw std::invalid_argument("Коэффициент должен быть целым числом от " + std::to_string(MinCoefficient) + " до " +
                                std::to_string(MaxCoefficient) + ".");
  PixelSource source(fileName);
  const GridShape shape{Coefficient, source.Width() / Coefficient, source.Height() / Coefficient};
  CheckFitsGrid(fileName, source.Width(), source.Height(), shape);

  CellBuffer cells(std::size_t(shape.cols) * std::size_t(shape.rows), 0);
  const unsigned threads = ThreadsFor(source, shape);
  if (threads > 1) {
    // The first stored row tells whether the file keeps its rows top-down.
    std::int32_t firstY = 0;
    source.NextRow(firstY);
    ConvertInParallel(fileName, source, firstY == 0, shape, threads, cells);
  } else {
    ConvertStoredRows(source, shape, source.Height(), cells);
  }
  CommitToPuzzleGrid(shape, cells);
}

}  // namespace talvek
