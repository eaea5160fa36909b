#pragma once

#include <vector>

#include "nonogram/Nonogram.h"

namespace talvek::sheet {

// Measures of the sheet, in millimetres unless said otherwise.
inline constexpr double kA4Short = 210, kA4Long = 297;
inline constexpr double kMargin = 10;
inline constexpr double kHeaderHeight = 17;  // title, size and page, a note; then a gap
inline constexpr int kBlock = 5;             // cells between thick lines
// The advance of a digit in ems (Liberation Sans, Arial); the gap between the numbers of a row's
// clue and the room at its ends, in digits; the distance between the numbers of a column's clue
// and the room at its ends, in ems.
inline constexpr double kDigit = 0.556;
inline constexpr double kRowClueGap = 0.8;
inline constexpr double kRowClueEnd = 0.6;
inline constexpr double kColumnCluePitch = 1.25;
inline constexpr double kColumnClueEnd = 0.2;

// The clue numbers as shown: an empty line shows 0.
LineClue Shown(const LineClue& clue);
int Digits(int number);

// The width of one row's clue and the height of one column's, in ems.
double RowClueEms(const LineClue& clue);
double ColumnClueEms(const LineClue& clue);

double ThinLine(double cell);
double ThickLine(double cell);

// How the puzzle lies on the pages: the cell and clue size, the page, and the parts it is cut
// into, each `partCols` by `partRows` cells but the last of a row or column of parts.
struct SheetGeometry {
  double pageWidth, pageHeight;
  double cell, clue;
  int partCols, partRows;
  int partsAcross, partsDown;
  double rowClueWidth, columnClueHeight;  // the clue areas beside and above every part
  bool cramped;
};

SheetGeometry ChooseGeometry(const Nonogram& puzzle);

}  // namespace talvek::sheet
