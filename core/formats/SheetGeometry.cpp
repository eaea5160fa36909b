#include "formats/SheetGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace talvek::sheet {

namespace {

constexpr double kPointMm = 25.4 / 72;
// Up to this side, what a pencil needs: cells of 5 to 8 mm and clue digits of 8 pt or more.
constexpr int kComfortableSide = 200;
// Cell sizes tried, in steps: quarters of a millimetre up to 200 cells a side, tenths beyond.
constexpr int kLargestCell = 32, kSmallestComfortableCell = 20, kComfortableSteps = 4;
constexpr int kLargestLargeCell = 50, kSmallestCell = 20, kLargeSteps = 10;
constexpr double kSmallestClue = 8 * kPointMm;
constexpr int kMostLargePages = 64;
// The clues of a large puzzle give way before they take more than half the page, so that
// even noise keeps its pages countable.
constexpr double kLargeClueShare = 0.5;
// A clue number's em against its cell, and the room its digits leave at each side of a column.
constexpr double kClueToCell = 0.6;
constexpr double kColumnInset = 0.12;

int Ceil(int a, int b) { return (a + b - 1) / b; }

struct ClueMeasures {
  double widestRow = 0;      // ems
  double tallestColumn = 0;  // ems
  int columnDigits = 1;      // the most digits of a column's number
};

ClueMeasures Measure(const Nonogram& puzzle) {
  ClueMeasures measures;
  for (const LineClue& clue : puzzle.rowClues) measures.widestRow = std::max(measures.widestRow, RowClueEms(clue));
  for (const LineClue& clue : puzzle.colClues) {
    measures.tallestColumn = std::max(measures.tallestColumn, ColumnClueEms(clue));
    for (const int number : clue) measures.columnDigits = std::max(measures.columnDigits, Digits(number));
  }
  return measures;
}

// One way to lay the puzzle out, and the pages it takes.
class Trial {
 public:
  Trial(const Nonogram& puzzle, const ClueMeasures& measures, bool landscape, double cell)
      : puzzle_(puzzle), measures_(measures), cell_(cell) {
    geometry_.pageWidth = landscape ? kA4Long : kA4Short;
    geometry_.pageHeight = landscape ? kA4Short : kA4Long;
    geometry_.cell = cell;
    // Every column's numbers fit its cell.
    geometry_.clue = std::min(kClueToCell * cell, (cell - 2 * kColumnInset) / (double(measures.columnDigits) * kDigit));
  }

  // The clue font no larger than leaves room for a block of cells each way, and for a large
  // puzzle no larger than leaves the clues at most `share` of the page.
  void FitClues(double share) {
    const double across =
        std::min(share * Across(), Across() - double(std::min(puzzle_.Cols(), kBlock)) * cell_) - ThickLine(cell_);
    const double down =
        std::min(share * Down(), Down() - double(std::min(puzzle_.Rows(), kBlock)) * cell_) - ThickLine(cell_);
    geometry_.clue =
        std::max(0.01, std::min({geometry_.clue, across / measures_.widestRow, down / measures_.tallestColumn}));
  }

  // The parts at this size; nullopt when not even a block of cells fits beside the clues.
  std::optional<SheetGeometry> Parts() const {
    SheetGeometry geometry = geometry_;
    geometry.rowClueWidth = measures_.widestRow * geometry.clue + ThickLine(cell_);
    geometry.columnClueHeight = measures_.tallestColumn * geometry.clue + ThickLine(cell_);
    const int across = int(std::floor((Across() - geometry.rowClueWidth) / cell_ + 1e-9));
    const int down = int(std::floor((Down() - geometry.columnClueHeight) / cell_ + 1e-9));
    const auto cut = [](int cells, int room, int& part, int& parts) {
      if (cells <= room) {
        part = std::max(cells, 1);
        parts = 1;
        return true;
      }
      if (room < kBlock) return false;
      const int most = room / kBlock * kBlock;
      // As even as the blocks allow, so that the last part is not a sliver.
      part = Ceil(Ceil(cells, Ceil(cells, most)), kBlock) * kBlock;
      parts = Ceil(cells, part);
      return true;
    };
    if (!cut(puzzle_.Cols(), across, geometry.partCols, geometry.partsAcross) ||
        !cut(puzzle_.Rows(), down, geometry.partRows, geometry.partsDown))
      return std::nullopt;
    return geometry;
  }

 private:
  double Across() const { return geometry_.pageWidth - 2 * kMargin; }
  double Down() const { return geometry_.pageHeight - 2 * kMargin - kHeaderHeight; }

  const Nonogram& puzzle_;
  const ClueMeasures& measures_;
  double cell_;
  SheetGeometry geometry_{};
};

int Pages(const SheetGeometry& geometry) { return geometry.partsAcross * geometry.partsDown; }

// Of two layouts the one with fewer pages, then larger cells, then portrait.
bool Better(const SheetGeometry& a, const std::optional<SheetGeometry>& b) {
  if (!b) return true;
  if (Pages(a) != Pages(*b)) return Pages(a) < Pages(*b);
  if (a.cell != b->cell) return a.cell > b->cell;
  return a.pageWidth < b->pageWidth;
}

// The better orientation at this cell size; with a `fit` share, the clue font made small enough.
std::optional<SheetGeometry> BestAt(const Nonogram& puzzle, const ClueMeasures& measures, double cell,
                                    std::optional<double> fit) {
  std::optional<SheetGeometry> best;
  for (const bool landscape : {false, true}) {
    Trial trial(puzzle, measures, landscape, cell);
    if (fit) trial.FitClues(*fit);
    const std::optional<SheetGeometry> parts = trial.Parts();
    if (parts && Better(*parts, best)) best = parts;
  }
  return best;
}

}  // namespace

LineClue Shown(const LineClue& clue) { return clue.empty() ? LineClue{0} : clue; }

int Digits(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

double RowClueEms(const LineClue& clue) {
  const LineClue shown = Shown(clue);
  double digits = 0;
  for (const int number : shown) digits += Digits(number);
  return (digits + kRowClueGap * double(shown.size() - 1) + 2 * kRowClueEnd) * kDigit;
}

double ColumnClueEms(const LineClue& clue) {
  return kColumnCluePitch * double(Shown(clue).size()) + 2 * kColumnClueEnd;
}

double ThinLine(double cell) { return std::min(0.2, 0.04 * cell); }
double ThickLine(double cell) { return 3 * ThinLine(cell); }

SheetGeometry ChooseGeometry(const Nonogram& puzzle) {
  const ClueMeasures measures = Measure(puzzle);
  if (std::max(puzzle.Cols(), puzzle.Rows()) <= kComfortableSide) {
    std::optional<SheetGeometry> best;
    for (int step = kLargestCell; step >= kSmallestComfortableCell; --step) {
      const std::optional<SheetGeometry> at = BestAt(puzzle, measures, double(step) / kComfortableSteps, std::nullopt);
      if (at && at->clue >= kSmallestClue - 1e-9 && Better(*at, best)) best = at;
    }
    if (best) {
      best->cramped = false;
      return *best;
    }
    // Clues too long for the page at 8 pt: the font gives way, the cells keep their 5 mm.
    SheetGeometry cramped = *BestAt(puzzle, measures, double(kSmallestComfortableCell) / kComfortableSteps, 1.0);
    cramped.cramped = true;
    return cramped;
  }
  // Too large for a comfortable print: the largest cells that stay within the pages, as far
  // as the smallest cell allows.
  std::optional<SheetGeometry> smallest;
  for (int step = kLargestLargeCell; step >= kSmallestCell; --step) {
    smallest = BestAt(puzzle, measures, double(step) / kLargeSteps, kLargeClueShare);
    if (smallest && Pages(*smallest) <= kMostLargePages) break;
  }
  smallest->cramped = true;
  return *smallest;
}

}  // namespace talvek::sheet
