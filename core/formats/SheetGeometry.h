#pragma once

#include <vector>

#include "formats/SheetPaper.h"
#include "nonogram/Nonogram.h"

namespace talvek::sheet {

// Measures of the sheet, in millimetres unless said otherwise.
inline constexpr double kMargin = 10;
inline constexpr double kHeaderHeight = 16;  // title, the line of size, verdict and page, a note
inline constexpr int kBlock = 5;             // cells between thick lines
// The advance of a digit in ems (Liberation Sans, Arial).
inline constexpr double kDigit = 0.556;
// Half a digit's height in ems: a digit whose baseline lies this far below a point is centred on it.
inline constexpr double kDigitMiddle = 0.358;

// The clue numbers as shown: an empty line shows 0.
LineClue Shown(const LineClue& clue);
int Digits(int number);

double ThinLine(double cell);
double ThickLine(double cell);

// How one side's clues lie: numbers `unit` apart from `start` outwards from the grid, each in a
// slot of its own (a column's numbers always; a row's where its clues need pages of their own),
// or a row's numbers packed, each as wide as its digits.
struct ClueSide {
  bool slots = true;
  double start = 0, unit = 0;
  double end = 0;    // the room beyond the last number, to the frame
  double depth = 0;  // of the deepest line
};

// How a puzzle lies on its pages: along each axis, the cuts between its tiles (in cells, from
// 0 to the side) and whether that side's clues stand beside the first tile or on pages of their
// own, then how many pages of clues each tile takes.
struct PosterAxis {
  std::vector<int> cuts;
  bool cluesBeside = true;
  int perPage = 0;              // the clue numbers of a line one page holds, where in slots
  std::vector<int> cluePieces;  // per tile of the other axis: its pages of clues; none where beside
  int Tiles() const { return int(cuts.size()) - 1; }
  int MostPieces() const;
};

struct PosterPlan {
  double pageWidth = 0, pageHeight = 0;
  double cell = 0, clue = 0, edge = 0;  // edge: the em of the grey numbers
  ClueSide rowClues, columnClues;
  PosterAxis across, down;
  bool coverMap = false;  // the map of the pages needs a page of its own
  bool cramped = false;
  int pages = 0;
  // The room the grey numbers take right of and below a tile.
  double rightRoom = 0, bottomRoom = 0;
};

// The tiles and pages with the fewest pages, then the largest cells, then upright.
PosterPlan ChoosePoster(const Nonogram& puzzle, Paper paper);

// The layout of the whole puzzle in one piece, with the cell and clue sizes the print chooses.
PosterPlan WholePuzzle(const Nonogram& puzzle);

// The horizontal scale of a column's number of `digits` digits, so that numbers of
// neighbouring columns stand half a digit apart at least.
double ColumnNumberStretch(int digits, double cell, double clue);

// The position of a row's clue numbers, from the grid's left edge (negative), right to left: the
// middle of each.
std::vector<double> RowNumberMiddles(const LineClue& shown, const ClueSide& side, double clue);

// How deep a line's clue is, laid out as `side` says: one of `count` numbers in slots, or a
// row's shown numbers.
double SlotsDepth(const ClueSide& side, int count);
double RowClueDepth(const LineClue& shown, const ClueSide& side, double clue);

}  // namespace talvek::sheet
