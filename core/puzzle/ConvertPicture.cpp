#include "puzzle/ConvertPicture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bands/WhiteBand.h"
#include "codecs/PictureCodecs.h"
#include "picture/BandWalk.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "platform/HugePages.h"
#include "puzzle/BitTiles.h"
#include "puzzle/PuzzleGrid.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

struct GridShape {
  int k;
  std::int32_t cols;
  std::int32_t rows;
};

// The cell states of one conversion before they are committed to PuzzleGrid: a bit per cell,
// so that the buffer stays small, and each row in whole words of its own, so that threads
// filling different rows never write the same word.
class CellBits {
 public:
  CellBits(std::int32_t cols, std::int32_t rows)
      : rowWords_((std::size_t(cols) + 63) / 64), words_(rowWords_ * std::size_t(rows), 0) {}
  std::uint64_t* Row(std::int32_t row) { return words_.data() + std::size_t(row) * rowWords_; }
  // Cells [64 * word, 64 * word + 64) of the row, the first in bit 0.
  std::uint64_t Word(std::int32_t row, std::int32_t word) const {
    return words_[std::size_t(row) * rowWords_ + std::size_t(word)];
  }

 private:
  std::size_t rowWords_;
  std::vector<std::uint64_t> words_;
};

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

// Fills the cells of each band it is given from the band's white pixels per block, and keeps
// those counts in `whites` when there is one.
class CellSink final : public BandSink {
 public:
  CellSink(std::int32_t width, std::span<const std::int32_t> columnEdges, const GridShape& shape, const CellRule& rule,
           CellBits& cells, CellWhites* whites)
      : band_(width, {columnEdges.begin(), columnEdges.end()}, shape.k, rule.white),
        k_(shape.k),
        fill_(rule.fill),
        whiteCounts_(std::size_t(shape.cols)),
        cells_(cells),
        whites_(whites) {}

  void AddRow(PixelSource& source) override { source.AddWhiteTo(band_); }

  void EndBand(std::int32_t band) override {
    std::fill(whiteCounts_.begin(), whiteCounts_.end(), 0);
    band_.TakeCounts(whiteCounts_);
    std::uint64_t* out = cells_.Row(band);
    for (std::size_t first = 0; first < whiteCounts_.size(); first += 64) {
      const std::size_t end = std::min(whiteCounts_.size(), first + 64);
      std::uint64_t filled = 0;  // in a register: one store per word, not one per cell
      for (std::size_t col = first; col < end; ++col)
        filled |= std::uint64_t(fill_.Filled(whiteCounts_[col], k_)) << (col - first);
      out[first / 64] = filled;
    }
    if (whites_ != nullptr)
      std::copy(whiteCounts_.begin(), whiteCounts_.end(),
                whites_->counts.begin() + std::ptrdiff_t(band) * std::ptrdiff_t(whiteCounts_.size()));
  }

 private:
  WhiteBand band_;
  int k_;
  FillShare fill_;
  std::vector<std::uint32_t> whiteCounts_;
  CellBits& cells_;
  CellWhites* whites_;  // each band's sink writes its own rows
};

// The smallest block of cells that holds every filled one; the whole grid when none is filled.
struct CellBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

CellBox FilledBox(const GridShape& shape, const CellBits& cells) {
  const CellBox whole{0, 0, shape.cols, shape.rows};
  std::int32_t top = shape.rows, bottom = -1, left = shape.cols, right = -1;
  for (std::int32_t row = 0; row < shape.rows; ++row) {
    for (std::int32_t word = 0; word * 64 < shape.cols; ++word) {
      const std::uint64_t bits = cells.Word(row, word);
      if (bits == 0) continue;
      top = std::min(top, row);
      bottom = row;
      left = std::min(left, word * 64 + std::countr_zero(bits));
      right = std::max(right, word * 64 + 63 - std::countl_zero(bits));
    }
  }
  if (bottom < 0) return whole;
  return {left, top, right - left + 1, bottom - top + 1};
}

void CommitToPuzzleGrid(const GridShape& shape, const CellBits& cells) {
  platform::PreferHugePages(&PuzzleGrid, sizeof PuzzleGrid);
  PuzzleGrid.Cols = shape.cols;
  PuzzleGrid.Rows = shape.rows;
  BitTile tile;
  for (std::int32_t row0 = 0; row0 < shape.rows; row0 += kTileSide) {
    const std::int32_t rows = std::min(kTileSide, shape.rows - row0);
    for (std::int32_t col0 = 0; col0 < shape.cols; col0 += kTileSide) {
      for (std::int32_t row = 0; row < kTileSide; ++row)
        tile[std::size_t(row)] = row < rows ? cells.Word(row0 + row, col0 / kTileSide) : 0;
      TransposeBits(tile);
      for (std::int32_t col = 0; col < std::min(kTileSide, shape.cols - col0); ++col) {
        WriteCells(tile[std::size_t(col)], rows, &PuzzleGrid.Cells[col0 + col][row0]);
      }
    }
  }
}

// Moves the box's cells to the grid's top-left corner; each column is stored whole, and a
// column moves only leftwards, so none is overwritten before it has moved.
void CropPuzzleGrid(const CellBox& box) {
  for (std::int32_t col = 0; col < box.cols; ++col)
    std::memmove(&PuzzleGrid.Cells[col][0], &PuzzleGrid.Cells[box.left + col][box.top],
                 std::size_t(box.rows) * sizeof PuzzleGrid.Cells[0][0]);
  PuzzleGrid.Cols = box.cols;
  PuzzleGrid.Rows = box.rows;
}

void CropWhites(const CellBox& box, CellWhites& whites) {
  std::vector<std::uint16_t> counts;
  counts.reserve(std::size_t(box.cols) * std::size_t(box.rows));
  for (std::int32_t row = box.top; row < box.top + box.rows; ++row)
    for (std::int32_t col = box.left; col < box.left + box.cols; ++col) counts.push_back(whites.At(col, row));
  whites.cols = box.cols;
  whites.rows = box.rows;
  whites.counts = std::move(counts);
}

// One conversion's cells and, with `whites`, each cell's white pixels; nothing is committed.
struct CountedCells {
  GridShape shape;
  CellBits cells;
  CellBox box;  // the cells to keep
};

CountedCells Count(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule, CellWhites* whites) {
  if (Coefficient < MinCoefficient || Coefficient > MaxCoefficient)
    throw std::invalid_argument("Коэффициент должен быть целым числом от " + std::to_string(MinCoefficient) + " до " +
                                std::to_string(MaxCoefficient) + ".");
  // Only which pixels are white counts: a picture decoded whole keeps no more.
  PixelSource source(fileName, PictureCodecs(), {WholePicture::Keep::WhiteMask, rule.white});
  const GridShape shape{Coefficient, source.Width() / Coefficient, source.Height() / Coefficient};
  CheckFitsGrid(fileName, source.Width(), source.Height(), shape);

  CountedCells counted{shape, CellBits(shape.cols, shape.rows), {0, 0, shape.cols, shape.rows}};
  if (whites != nullptr) {
    *whites = CellWhites{shape.k, shape.cols, shape.rows, {}, rule.fill};
    whites->counts.resize(std::size_t(shape.cols) * std::size_t(shape.rows));
  }
  const std::vector<std::int32_t> rowEdges = EvenEdges(shape.k, shape.rows);
  const std::vector<std::int32_t> columnEdges = EvenEdges(shape.k, shape.cols);
  WalkBandsOfFile(fileName, source, rowEdges, [&] {
    return std::make_unique<CellSink>(source.Width(), columnEdges, shape, rule, counted.cells, whites);
  });
  if (rule.trim) counted.box = FilledBox(shape, counted.cells);
  return counted;
}

void Convert(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule, CellWhites* whites) {
  CellWhites counts;
  const CountedCells counted = Count(Coefficient, fileName, rule, whites != nullptr ? &counts : nullptr);
  CommitToPuzzleGrid(counted.shape, counted.cells);
  if (rule.trim) CropPuzzleGrid(counted.box);
  if (whites == nullptr) return;
  if (rule.trim) CropWhites(counted.box, counts);
  *whites = std::move(counts);
}

}  // namespace

void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule) {
  Convert(Coefficient, fileName, rule, nullptr);
}

void ConvertPicture(int Coefficient, const std::filesystem::path& fileName, CellWhites& whites, const CellRule& rule) {
  Convert(Coefficient, fileName, rule, &whites);
}

Solution PictureCells(int Coefficient, const std::filesystem::path& fileName, const CellRule& rule) {
  const CountedCells counted = Count(Coefficient, fileName, rule, nullptr);
  const CellBox& box = counted.box;
  Solution cells(box.cols, box.rows);
  for (std::int32_t row = 0; row < box.rows; ++row)
    for (std::int32_t col = 0; col < box.cols; ++col) {
      const std::int32_t at = box.left + col;
      cells.At(col, row) = std::uint8_t((counted.cells.Word(box.top + row, at / 64) >> (at % 64)) & 1);
    }
  return cells;
}

}  // namespace talvek
