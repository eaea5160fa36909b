#pragma once

#include <string>
#include <vector>

#include "formats/PrintSheet.h"

namespace talvek::sheet {

// A puzzle's answer to print: its goal, its place among the sheet's puzzles and its label.
struct AnswerOf {
  const Solution* goal;
  int puzzle;
  std::string label;  // "Ответ", "Ответ 2"
};

// The answers as compact pictures, without the pages' headers: one up to 200 cells a side on a
// page at most, with cells of at least 0.9 mm, several to a page where they fit, in order; a
// larger one cut into as few pages as cells of 1 mm allow.
std::vector<SheetPage> AnswerPages(const std::vector<AnswerOf>& answers, Paper paper);

// One answer, whole, at `left`, `top` (its label above it) within `width`: the page it needs
// below `top`.
double DrawWholeAnswer(SheetPage& page, const AnswerOf& answer, double left, double top, double width);

}  // namespace talvek::sheet
