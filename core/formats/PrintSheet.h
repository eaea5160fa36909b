#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/SheetPaper.h"
#include "formats/SheetVerdict.h"
#include "nonogram/Nonogram.h"

namespace talvek {

// A puzzle to print or edit as drawing primitives, in millimetres from the top-left of each
// page, so that every back end (SVG, PDF) draws the same layout.
struct SheetLine {
  double x1, y1, x2, y2;
  double width;
  bool operator==(const SheetLine&) const = default;
};

// A filled rectangle: black, or a light grey shade behind the clues.
struct SheetBox {
  double x, y, width, height;
  bool shade = false;
  bool operator==(const SheetBox&) const = default;
};

enum class TextAnchor { Start, Middle, End };

// A line of sans-serif text: `y` is its baseline, `x` its start, middle or end. `stretch` scales
// it across only (a condensed number); grey texts are the numbers of rows and columns.
struct SheetText {
  double x, y;
  double size;  // the font's em height
  TextAnchor anchor;
  std::string text;
  bool grey = false;
  double stretch = 1;
  bool operator==(const SheetText&) const = default;
};

// Where a part of a puzzle's grid lies on a page: columns [firstCol, firstCol + cols) and
// rows [firstRow, firstRow + rows), the top-left corner of its first cell at left, top.
struct SheetGrid {
  int puzzle;  // which of the sheet's puzzles, from 0
  int firstCol, firstRow, cols, rows;
  double left, top;
  double cell;
  bool answer;  // filled with the answer, without clues
  bool operator==(const SheetGrid&) const = default;
};

// Where a page of a poster lies among its pages, which tape together as they are laid out, and
// where on the page the poster's point x, y (from the grid's top-left corner; the clues lie at
// negative positions) falls.
struct SheetPlace {
  int puzzle;
  int across, down;
  double x, y;
};

// Drawn in this order: boxes, then lines, then texts.
struct SheetPage {
  double width = 0, height = 0;
  std::optional<SheetPlace> place;  // on a puzzle's pages
  std::vector<SheetGrid> grids;
  std::vector<SheetBox> boxes;
  std::vector<SheetLine> lines;
  std::vector<SheetText> texts;
};

// How each puzzle of the sheet is printed, and on which pages (from 0).
struct SheetPuzzlePrint {
  int firstPage = 0, pages = 0;
  double cell = 0;
  double clue = 0;  // the em of its clue numbers
  // Smaller than a pencil needs: a puzzle over 200 cells a side.
  bool cramped = false;
};

struct PrintSheet {
  std::string title;
  std::vector<SheetPuzzlePrint> puzzles;
  int firstAnswerPage = -1;  // none when -1
  std::vector<SheetPage> pages;
};

// One puzzle of a sheet, and what a check of it said, when one ran.
struct SheetPuzzle {
  const Nonogram* puzzle;
  std::optional<SheetVerdict> verdict;
};

struct SheetOptions {
  Paper paper = Paper::A4;
  bool answers = true;
};

// The puzzles to print, one after another, each from a new page, and then their answers (of
// the puzzles that have one) at the back, from an odd page. A puzzle up to 200 cells a side gets
// cells of at least 5 mm and clue digits of at least 8 pt; one that does not fit a page is a
// poster: its grid cut along the thick lines into tiles, its clues printed once, above and
// left of the tiles, on pages of their own where they do not fit beside them, and a map of the
// pages. A larger puzzle gets cells of at least 3 mm and digits of at least 5 pt. Each puzzle's
// first page has the header line: its number in a book, title, size and verdict.
PrintSheet PrintSheetOf(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options);
PrintSheet PrintSheetOf(const Nonogram& puzzle, const std::optional<SheetVerdict>& verdict = {},
                        const SheetOptions& options = {});

// The whole puzzle as one drawing for editing, with the cells and clues of the printed sheet,
// and its answer below it under a heading.
PrintSheet EditSheetOf(const Nonogram& puzzle);

}  // namespace talvek
