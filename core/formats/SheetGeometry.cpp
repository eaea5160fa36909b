#include "formats/SheetGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace talvek::sheet {

namespace {

// Up to this side, what a pencil needs: cells of 5 to 8 mm and clue digits of 8 pt or more;
// beyond it, cells of 3 to 5 mm and digits of 5 pt or more. Cell sizes are tried in steps.
constexpr int kComfortableSide = 200;
constexpr int kLargestCell = 32, kSmallestComfortableCell = 20, kComfortableSteps = 4;
constexpr int kLargestLargeCell = 50, kSmallestLargeCell = 30, kLargeSteps = 10;
// The gap between the numbers of a row's clue and the room at its ends, in digits; the distance
// between the numbers of a column's clue and the room at its ends, in ems.
constexpr double kRowClueGap = 0.8;
constexpr double kRowClueEnd = 0.6;
constexpr double kColumnCluePitch = 1.25;
constexpr double kColumnClueEnd = 0.2;
// The grey numbers of rows and columns along a tile's edges, against the clue em.
constexpr double kEdgeToClue = 0.72;
// A clue number's em against its cell.
constexpr double kClueToCell = 0.6;
// The narrowest a column's number is set, against its normal width.
constexpr double kNarrowest = 0.6;
// The map of the pages in the header: no more than this room, and numbered boxes no smaller.
constexpr double kMapHeight = 14, kMapWidth = 60, kLargestMapBox = 5, kSmallestMapBox = 2.6;

int Most(const std::vector<int>& counts) { return *std::max_element(counts.begin(), counts.end()); }

int Ceil(int a, int b) { return (a + b - 1) / b; }
int DownToBlock(int cells) { return cells / kBlock * kBlock; }
int UpToBlock(int cells) { return Ceil(cells, kBlock) * kBlock; }

// The clues of each line as counts and packed widths, in ems, once per puzzle.
struct LineMeasures {
  std::vector<int> rowCounts, columnCounts;
  std::vector<double> rowEms;  // packed, without the frame's line
  int rowDigits = 1;
};

LineMeasures Measure(const Nonogram& puzzle) {
  LineMeasures measures;
  for (const LineClue& clue : puzzle.rowClues) {
    const LineClue shown = Shown(clue);
    double digits = 0;
    for (const int number : shown) {
      digits += Digits(number);
      measures.rowDigits = std::max(measures.rowDigits, Digits(number));
    }
    measures.rowCounts.push_back(int(shown.size()));
    measures.rowEms.push_back((digits + kRowClueGap * double(shown.size() - 1) + 2 * kRowClueEnd) * kDigit);
  }
  for (const LineClue& clue : puzzle.colClues) measures.columnCounts.push_back(int(Shown(clue).size()));
  return measures;
}

ClueSide ColumnSide(double cell, double clue) {
  const double room = ThickLine(cell) / 2 + kColumnClueEnd * clue;
  return {true, room, kColumnCluePitch * clue, room, 0};
}

ClueSide PackedRowSide(double cell, double clue) {
  const double room = ThickLine(cell) / 2 + kRowClueEnd * kDigit * clue;
  return {false, room, 0, room, 0};
}

// Each number centred in a slot as wide as the widest number and a gap.
ClueSide SlottedRowSide(double cell, double clue, int digits) {
  const double digit = kDigit * clue, room = ThickLine(cell) / 2 + (kRowClueEnd - kRowClueGap / 2) * digit;
  return {true, room, (digits + kRowClueGap) * digit, room, 0};
}

// The tiles along one side of `cells`: the first at most `first` cells, the others at most
// `rest`, cut at multiples of 5 and as even as the blocks allow, so that none is a sliver.
std::vector<int> Cuts(int cells, int first, int rest) {
  std::vector<int> cuts{0};
  if (cells <= first) {
    cuts.push_back(cells);
    return cuts;
  }
  first = DownToBlock(first);
  rest = DownToBlock(rest);
  int at = 0;
  if (first != rest) {
    at = first;
    cuts.push_back(at);
  }
  const int remaining = cells - at, tiles = Ceil(remaining, rest), each = UpToBlock(Ceil(remaining, tiles));
  for (at += each; at < cells; at += each) cuts.push_back(at);
  cuts.push_back(cells);
  return cuts;
}

// The most clue numbers of the lines within each tile of `cuts`.
ClueSide PackedRows(const LineMeasures& measures, double cell, double clue) {
  ClueSide side = PackedRowSide(cell, clue);
  double widest = 0;
  for (const double ems : measures.rowEms) widest = std::max(widest, ems);
  side.depth = widest * clue + ThickLine(cell);
  return side;
}

std::vector<int> MostPerTile(const std::vector<int>& counts, const std::vector<int>& cuts) {
  std::vector<int> most;
  for (std::size_t tile = 0; tile + 1 < cuts.size(); ++tile)
    most.push_back(*std::max_element(counts.begin() + cuts[tile], counts.begin() + cuts[tile + 1]));
  return most;
}

class Trial {
 public:
  Trial(const Nonogram& puzzle, const LineMeasures& measures, PaperSize paper, bool landscape, double cell,
        bool cramped)
      : puzzle_(puzzle), measures_(measures) {
    plan_.pageWidth = landscape ? paper.height : paper.width;
    plan_.pageHeight = landscape ? paper.width : paper.height;
    plan_.cell = cell;
    plan_.clue = kClueToCell * cell;
    plan_.edge = kEdgeToClue * plan_.clue;
    plan_.cramped = cramped;
    plan_.rightRoom = 1 + Digits(puzzle.Rows()) * kDigit * plan_.edge;
    plan_.bottomRoom = 1 + plan_.edge;
    plan_.columnClues = ColumnSide(cell, plan_.clue);
    plan_.rowClues = PackedRows(measures, cell, plan_.clue);
    if (plan_.rowClues.depth > Across()) {
      plan_.rowClues = SlottedRowSide(cell, plan_.clue, measures.rowDigits);
      plan_.rowClues.depth = SlotsDepth(plan_.rowClues, Most(measures.rowCounts));
    }
    plan_.columnClues.depth = SlotsDepth(plan_.columnClues, Most(measures.columnCounts));
  }

  // With each side's clues beside the first tile or on pages of their own; nullopt where they
  // leave no room for a block of cells.
  std::optional<PosterPlan> Plan(bool rowsBeside, bool columnsBeside) const {
    PosterPlan plan = plan_;
    const double cell = plan.cell;
    const int across = int(std::floor((Across() - plan.rightRoom) / cell + 1e-9));
    const int down = int(std::floor((Down() - plan.bottomRoom) / cell + 1e-9));
    if (across < kBlock || down < kBlock) return std::nullopt;
    // The cells of the first tile: what the clues beside it leave.
    const auto first = [&](int room, bool beside, double depth) {
      return beside ? int(std::floor((double(room) * cell - depth) / cell + 1e-9)) : room;
    };
    const int acrossFirst = first(across, rowsBeside, plan.rowClues.depth);
    const int downFirst = first(down, columnsBeside, plan.columnClues.depth);
    if ((rowsBeside && acrossFirst < std::min(kBlock, puzzle_.Cols())) ||
        (columnsBeside && downFirst < std::min(kBlock, puzzle_.Rows())))
      return std::nullopt;
    if (rowsBeside && plan.rowClues.slots) return std::nullopt;  // slotted rows are wider than a page
    plan.across = {Cuts(puzzle_.Cols(), acrossFirst, across), rowsBeside, 0, {}};
    plan.down = {Cuts(puzzle_.Rows(), downFirst, down), columnsBeside, 0, {}};
    if (!rowsBeside) Pieces(plan.across, plan.rowClues, measures_.rowCounts, plan.down.cuts, Across());
    if (!columnsBeside) Pieces(plan.down, plan.columnClues, measures_.columnCounts, plan.across.cuts, Down());
    int pages = plan.across.Tiles() * plan.down.Tiles();
    for (const PosterAxis* axis : {&plan.across, &plan.down})
      for (const int pieces : axis->cluePieces) pages += pieces;
    const int positionsAcross = plan.across.Tiles() + plan.across.MostPieces();
    const int positionsDown = plan.down.Tiles() + plan.down.MostPieces();
    const double box = std::min({kLargestMapBox, kMapHeight / positionsDown, kMapWidth / positionsAcross});
    plan.coverMap = pages > 1 && box < kSmallestMapBox;
    plan.pages = pages + (plan.coverMap ? 1 : 0);
    return plan;
  }

 private:
  double Across() const { return plan_.pageWidth - 2 * kMargin; }
  double Down() const { return plan_.pageHeight - 2 * kMargin - kHeaderHeight; }

  // The pages of clues each tile of the other axis takes, its lines' numbers cut into pages of
  // `room`; a row's packed numbers fit one.
  void Pieces(PosterAxis& axis, const ClueSide& side, const std::vector<int>& counts, const std::vector<int>& otherCuts,
              double room) const {
    if (!side.slots) {
      axis.cluePieces.assign(otherCuts.size() - 1, 1);
      return;
    }
    axis.perPage = std::max(1, int(std::floor((room - side.start - side.end) / side.unit)));
    for (const int most : MostPerTile(counts, otherCuts)) axis.cluePieces.push_back(Ceil(most, axis.perPage));
  }

  const Nonogram& puzzle_;
  const LineMeasures& measures_;
  PosterPlan plan_;
};

bool Better(const PosterPlan& a, const std::optional<PosterPlan>& b) {
  if (!b) return true;
  if (a.pages != b->pages) return a.pages < b->pages;
  if (a.cell != b->cell) return a.cell > b->cell;
  return a.pageWidth < b->pageWidth;
}

}  // namespace

int PosterAxis::MostPieces() const {
  return cluePieces.empty() ? 0 : *std::max_element(cluePieces.begin(), cluePieces.end());
}

LineClue Shown(const LineClue& clue) { return clue.empty() ? LineClue{0} : clue; }

int Digits(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

double ThinLine(double cell) { return std::min(0.2, 0.04 * cell); }
double ThickLine(double cell) { return 3 * ThinLine(cell); }

double SlotsDepth(const ClueSide& side, int count) { return side.start + count * side.unit + side.end; }

double RowClueDepth(const LineClue& shown, const ClueSide& side, double clue) {
  if (side.slots) return SlotsDepth(side, int(shown.size()));
  double digits = 0;
  for (const int number : shown) digits += Digits(number);
  return side.start + (digits + kRowClueGap * double(shown.size() - 1)) * kDigit * clue + side.end;
}

double ColumnNumberStretch(int digits, double cell, double clue) {
  const double digit = kDigit * clue;
  return std::clamp((cell - digit / 2) / (digits * digit), kNarrowest, 1.0);
}

std::vector<double> RowNumberMiddles(const LineClue& shown, const ClueSide& side, double clue) {
  std::vector<double> middles;
  const double digit = kDigit * clue;
  double end = -side.start;
  for (std::size_t i = shown.size(); i-- > 0;) {
    if (side.slots) {
      middles.push_back(-side.start - (double(middles.size()) + 0.5) * side.unit);
      continue;
    }
    const double width = Digits(shown[i]) * digit;
    middles.push_back(end - width / 2);
    end -= width + kRowClueGap * digit;
  }
  return middles;
}

PosterPlan ChoosePoster(const Nonogram& puzzle, Paper paper) {
  if (puzzle.Cols() == 0 || puzzle.Rows() == 0) throw std::invalid_argument("a sheet needs a puzzle with cells");
  const LineMeasures measures = Measure(puzzle);
  const bool large = std::max(puzzle.Cols(), puzzle.Rows()) > kComfortableSide;
  const int largest = large ? kLargestLargeCell : kLargestCell;
  const int smallest = large ? kSmallestLargeCell : kSmallestComfortableCell;
  const int steps = large ? kLargeSteps : kComfortableSteps;
  std::optional<PosterPlan> best;
  for (int step = largest; step >= smallest; --step)
    for (const bool landscape : {false, true}) {
      const Trial trial(puzzle, measures, SizeOf(paper), landscape, double(step) / steps, large);
      for (const bool rowsBeside : {true, false})
        for (const bool columnsBeside : {true, false}) {
          const std::optional<PosterPlan> plan = trial.Plan(rowsBeside, columnsBeside);
          if (plan && Better(*plan, best)) best = plan;
        }
    }
  return *best;
}

PosterPlan WholePuzzle(const Nonogram& puzzle) {
  PosterPlan plan = ChoosePoster(puzzle, Paper::A4);
  plan.rowClues = PackedRows(Measure(puzzle), plan.cell, plan.clue);
  plan.across = {{0, puzzle.Cols()}, true, 0, {}};
  plan.down = {{0, puzzle.Rows()}, true, 0, {}};
  plan.coverMap = false;
  plan.pages = 1;
  plan.pageWidth = kMargin + plan.rowClues.depth + puzzle.Cols() * plan.cell + plan.rightRoom + kMargin;
  return plan;
}

}  // namespace talvek::sheet
