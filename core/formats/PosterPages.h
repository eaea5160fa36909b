#pragma once

#include <string>
#include <vector>

#include "formats/PrintSheet.h"
#include "formats/SheetGeometry.h"

namespace talvek::sheet {

// One page of a puzzle's poster, without its header: where it lies among the poster's pages
// (which tape together as they are laid out), and what part of the puzzle it holds.
struct PosterPage {
  int across, down;
  std::string part;  // "столбцы 1–35, строки 1–50", ...
  SheetPage page;
};

struct Poster {
  int across = 1, down = 1;       // positions, some of them (the corner) without a page
  std::vector<PosterPage> pages;  // top to bottom, each row left to right
};

// The pages of the puzzle as the plan lays them out; `index` is the puzzle's in the sheet.
Poster PosterOf(const Nonogram& puzzle, int index, const PosterPlan& plan);

}  // namespace talvek::sheet
