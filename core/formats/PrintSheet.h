#pragma once

#include <string>
#include <vector>

#include "nonogram/Nonogram.h"

namespace talvek {

// A puzzle to print or edit as drawing primitives, in millimetres from the top-left of each
// page, so that every back end (SVG, PDF) draws the same layout.
struct SheetLine {
  double x1, y1, x2, y2;
  double width;
  bool operator==(const SheetLine&) const = default;
};

// A black rectangle.
struct SheetBox {
  double x, y, width, height;
  bool operator==(const SheetBox&) const = default;
};

enum class TextAnchor { Start, Middle, End };

// A line of black sans-serif text: `y` is its baseline, `x` its start, middle or end.
struct SheetText {
  double x, y;
  double size;  // the font's em height
  TextAnchor anchor;
  std::string text;
  bool operator==(const SheetText&) const = default;
};

// Where a part of the puzzle's grid lies on a page: columns [firstCol, firstCol + cols) and
// rows [firstRow, firstRow + rows), the top-left corner of its first cell at left, top.
struct SheetGrid {
  int firstCol, firstRow, cols, rows;
  double left, top;
  bool answer;  // filled with the answer, without clues
  bool operator==(const SheetGrid&) const = default;
};

// Drawn in this order: boxes, then lines, then texts.
struct SheetPage {
  std::vector<SheetGrid> grids;
  std::vector<SheetBox> boxes;
  std::vector<SheetLine> lines;
  std::vector<SheetText> texts;
};

struct PrintSheet {
  std::string title;
  double pageWidth = 0, pageHeight = 0;  // every page the same
  double cellSize = 0;
  double clueSize = 0;  // the em of every clue number
  // Smaller than a pencil needs: a puzzle over 200 cells a side, or clues too long for the page.
  bool cramped = false;
  std::vector<SheetPage> pages;
};

// The puzzle to print on A4 pages, portrait or landscape, whichever needs fewer. Up to 200
// cells a side, cells of at least 5 mm and clue digits of at least 8 pt, as long as the clues
// leave the page room for a block of 5 cells. A puzzle that does not fit one page is cut along
// the thick lines into parts, each on its page with the clues of its own rows and columns and a
// map of the parts at the top; a larger puzzle gets the cells it needs to stay within 64 pages,
// never under 2 mm. The answer follows on pages of its own, laid out the same way. Every page
// has the title, the size and its number.
PrintSheet PrintSheetOf(const Nonogram& puzzle);

// The whole puzzle as one drawing for editing, with the cells and clues of the printed sheet,
// and its answer below it under a heading.
PrintSheet EditSheetOf(const Nonogram& puzzle);

}  // namespace talvek
