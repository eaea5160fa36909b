#include "formats/AnswerPages.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/SheetGeometry.h"

namespace talvek::sheet {

namespace {

constexpr double kLargestCell = 2, kLargeCell = 1;
constexpr int kComfortableSide = 200;
constexpr double kLabelSize = 3.5, kLabelHeight = 5.5, kGap = 6;
constexpr double kFrame = 0.25, kBlockLine = 0.1;

// A part of an answer's grid to draw at `cell`: columns [col, col + cols), rows [row, row + rows).
struct Piece {
  const AnswerOf* answer;
  int col, row, cols, rows;
  double cell;
  std::string label;
  double Width() const { return cols * cell; }
  double Height() const { return kLabelHeight + rows * cell; }
};

void Draw(SheetPage& page, const Piece& piece, double left, double top) {
  page.texts.push_back({left, top + kLabelSize, kLabelSize, TextAnchor::Start, piece.label});
  const double gridTop = top + kLabelHeight, cell = piece.cell;
  page.grids.push_back({piece.answer->puzzle, piece.col, piece.row, piece.cols, piece.rows, left, gridTop, cell, true});
  const Solution& goal = *piece.answer->goal;
  for (int i = 0; i < piece.rows; ++i)
    for (int j = 0; j < piece.cols;) {
      if (goal.At(piece.col + j, piece.row + i) == 0) {
        ++j;
        continue;
      }
      const int start = j;
      while (j < piece.cols && goal.At(piece.col + j, piece.row + i) != 0) ++j;
      page.boxes.push_back({left + start * cell, gridTop + i * cell, (j - start) * cell, cell});
    }
  const double right = left + piece.cols * cell, bottom = gridTop + piece.rows * cell;
  for (int i = 0; i <= piece.rows; ++i)
    if ((piece.row + i) % kBlock == 0 || i == 0 || i == piece.rows)
      page.lines.push_back(
          {left, gridTop + i * cell, right, gridTop + i * cell, i == 0 || i == piece.rows ? kFrame : kBlockLine});
  for (int j = 0; j <= piece.cols; ++j)
    if ((piece.col + j) % kBlock == 0 || j == 0 || j == piece.cols)
      page.lines.push_back(
          {left + j * cell, gridTop, left + j * cell, bottom, j == 0 || j == piece.cols ? kFrame : kBlockLine});
}

struct Room {
  double width, height;
};

Room RoomOf(PaperSize paper) { return {paper.width - 2 * kMargin, paper.height - 2 * kMargin - kHeaderHeight}; }

double WholeCell(const Solution& goal, Room room) {
  return std::min({kLargestCell, room.width / goal.cols, (room.height - kLabelHeight) / goal.rows});
}

std::string Range(int first, int count) { return std::to_string(first + 1) + "–" + std::to_string(first + count); }

// A large answer at 1 mm in tiles of whole blocks, on upright or lying pages, whichever are fewer.
std::vector<SheetPage> LargeAnswerPages(const AnswerOf& answer, PaperSize paper) {
  const Solution& goal = *answer.goal;
  const auto tiles = [&](Room room) {
    const int cols = int(room.width / kLargeCell) / kBlock * kBlock;
    const int rows = int((room.height - kLabelHeight) / kLargeCell) / kBlock * kBlock;
    return std::pair{cols, rows};
  };
  const Room upright = RoomOf(paper), lying = RoomOf({paper.height, paper.width});
  const auto count = [&](std::pair<int, int> tile) {
    return ((goal.cols + tile.first - 1) / tile.first) * ((goal.rows + tile.second - 1) / tile.second);
  };
  const bool landscape = count(tiles(lying)) < count(tiles(upright));
  const auto [cols, rows] = tiles(landscape ? lying : upright);
  std::vector<SheetPage> pages;
  for (int row = 0; row < goal.rows; row += rows)
    for (int col = 0; col < goal.cols; col += cols) {
      SheetPage page;
      page.width = landscape ? paper.height : paper.width;
      page.height = landscape ? paper.width : paper.height;
      const Piece piece{&answer,
                        col,
                        row,
                        std::min(cols, goal.cols - col),
                        std::min(rows, goal.rows - row),
                        kLargeCell,
                        answer.label + ", столбцы " + Range(col, std::min(cols, goal.cols - col)) + ", строки " +
                            Range(row, std::min(rows, goal.rows - row))};
      Draw(page, piece, kMargin, kMargin + kHeaderHeight);
      pages.push_back(std::move(page));
    }
  return pages;
}

}  // namespace

std::vector<SheetPage> AnswerPages(const std::vector<AnswerOf>& answers, Paper paper) {
  const PaperSize size = SizeOf(paper);
  const Room room = RoomOf(size);
  std::vector<SheetPage> pages;
  std::optional<std::size_t> open;  // the page being filled, shelf by shelf
  double x = 0, y = 0, shelf = 0;
  for (const AnswerOf& answer : answers) {
    const Solution& goal = *answer.goal;
    if (std::max(goal.cols, goal.rows) > kComfortableSide) {
      for (SheetPage& page : LargeAnswerPages(answer, size)) pages.push_back(std::move(page));
      open.reset();
      continue;
    }
    const Piece piece{&answer, 0, 0, goal.cols, goal.rows, WholeCell(goal, room), answer.label};
    if (open && x > 0 && x + piece.Width() > room.width) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    if (!open || y + piece.Height() > room.height) {
      open = pages.size();
      pages.emplace_back();
      pages.back().width = size.width;
      pages.back().height = size.height;
      x = y = shelf = 0;
    }
    Draw(pages[*open], piece, kMargin + x, kMargin + kHeaderHeight + y);
    x += piece.Width() + kGap;
    shelf = std::max(shelf, piece.Height());
  }
  return pages;
}

double DrawWholeAnswer(SheetPage& page, const AnswerOf& answer, double left, double top, double width) {
  const Solution& goal = *answer.goal;
  const double cell = std::min(kLargestCell, width / goal.cols);
  const Piece piece{&answer, 0, 0, goal.cols, goal.rows, cell, answer.label};
  Draw(page, piece, left, top);
  return piece.Height();
}

}  // namespace talvek::sheet
