#pragma once

#include <string>
#include <vector>

#include "nonogram/Nonogram.h"

namespace talvek {

// A printable puzzle as drawing primitives, in millimetres from the top-left of each page, so
// that every back end (SVG here, PDF in the window) draws the same layout.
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

// Drawn in this order: boxes, then lines, then texts.
struct SheetPage {
  std::vector<SheetBox> boxes;
  std::vector<SheetLine> lines;
  std::vector<SheetText> texts;
};

struct PrintSheet {
  static constexpr double kPageWidth = 210;  // A4, portrait
  static constexpr double kPageHeight = 297;

  std::string title;
  // Where the cells of the puzzle lie on every page.
  double gridLeft = 0, gridTop = 0, cellSize = 0;
  // The empty puzzle with its clues; then, when the goal is known, the same grid with the
  // answer filled in.
  std::vector<SheetPage> pages;
};

// The puzzle on one A4 page: title and size at the top, then the grid with the row clues on
// its left and the column clues above it, a thicker line every 5 cells from the top-left, all
// scaled to fit within the margins.
PrintSheet PrintSheetOf(const Nonogram& puzzle);

}  // namespace talvek
