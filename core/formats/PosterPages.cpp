#include "formats/PosterPages.h"

#include <algorithm>

namespace talvek::sheet {

namespace {

// The trim marks, in the page's margin: where a page is cut to join its neighbour.
constexpr double kMarkFrom = 4.5, kMarkTo = 8.5, kMarkWidth = 0.2;
constexpr double kEdgeGap = 0.8;  // between a tile's edge and its grey numbers

// A stretch of the poster along one axis, from the grid's top-left corner (the clues lie at
// negative positions): a tile of lines [first, end), or one page of the clues before them.
struct Window {
  double from, to;
  int tile = -1;  // -1 for clues
  int piece = 0;  // of clues, 0 nearest the grid
  int first = 0, end = 0;
};

std::string Range(int first, int end) { return std::to_string(first + 1) + "–" + std::to_string(end); }

// Which of a line's pages of clues, counted from the outermost, where it has several.
std::string PieceOf(const Window& window, int pieces) {
  if (pieces < 2) return {};
  return ", часть " + std::to_string(pieces - window.piece) + " из " + std::to_string(pieces);
}

// The windows along one axis: pages of clues (outermost first), then the tiles.
std::vector<Window> Windows(const PosterAxis& axis, const ClueSide& side, double cell,
                            const std::vector<double>& depths) {
  std::vector<Window> windows;
  const int pieces = axis.MostPieces();
  const double deepest = *std::max_element(depths.begin(), depths.end());
  for (int piece = pieces; piece-- > 0;) {
    if (!side.slots) {
      windows.push_back({-deepest, 0, -1, 0});  // packed: one page holds them
      continue;
    }
    const double inner = piece == 0 ? 0 : side.start + piece * axis.perPage * side.unit;
    const double outer = side.start + (piece + 1) * axis.perPage * side.unit + side.end;
    windows.push_back({-outer, -inner, -1, piece});
  }
  for (int tile = 0; tile < axis.Tiles(); ++tile) {
    Window window{axis.cuts[tile] * cell, axis.cuts[tile + 1] * cell, tile, 0, axis.cuts[tile], axis.cuts[tile + 1]};
    if (tile == 0 && axis.cluesBeside) window.from = -deepest;
    windows.push_back(window);
  }
  return windows;
}

class PosterBuilder {
 public:
  PosterBuilder(const Nonogram& puzzle, int index, const PosterPlan& plan)
      : puzzle_(puzzle),
        index_(index),
        plan_(plan),
        cell_(plan.cell),
        thin_(ThinLine(cell_)),
        thick_(ThickLine(cell_)) {
    for (int tile = 0; tile < plan.down.Tiles(); ++tile) rowDepths_.push_back(RowDepth(tile));
    for (int tile = 0; tile < plan.across.Tiles(); ++tile) columnDepths_.push_back(ColumnDepth(tile));
    columns_ = Windows(plan.across, plan.rowClues, cell_, rowDepths_);
    rows_ = Windows(plan.down, plan.columnClues, cell_, columnDepths_);
  }

  Poster Build() {
    Poster poster;
    poster.across = int(columns_.size());
    poster.down = int(rows_.size());
    for (int down = 0; down < poster.down; ++down)
      for (int across = 0; across < poster.across; ++across)
        if (Exists(across, down)) poster.pages.push_back(Page(across, down));
    return poster;
  }

 private:
  bool Exists(int across, int down) const {
    if (across < 0 || down < 0 || across >= int(columns_.size()) || down >= int(rows_.size())) return false;
    const Window &x = columns_[std::size_t(across)], &y = rows_[std::size_t(down)];
    if (x.tile >= 0 && y.tile >= 0) return true;
    if (x.tile >= 0) return y.piece < plan_.down.cluePieces[std::size_t(x.tile)];
    if (y.tile >= 0) return x.piece < plan_.across.cluePieces[std::size_t(y.tile)];
    return false;
  }

  // The depth of the row clues of a tile of rows, and of the column clues of a tile of columns.
  double RowDepth(int tile) const {
    double depth = 0;
    for (int row = plan_.down.cuts[tile]; row < plan_.down.cuts[tile + 1]; ++row)
      depth = std::max(depth, RowClueDepth(Shown(puzzle_.rowClues[std::size_t(row)]), plan_.rowClues, plan_.clue));
    return depth;
  }
  double ColumnDepth(int tile) const {
    int most = 1;
    for (int col = plan_.across.cuts[tile]; col < plan_.across.cuts[tile + 1]; ++col)
      most = std::max(most, int(Shown(puzzle_.colClues[std::size_t(col)]).size()));
    return SlotsDepth(plan_.columnClues, most);
  }

  PosterPage Page(int across, int down) {
    const Window &x = columns_[std::size_t(across)], &y = rows_[std::size_t(down)];
    PosterPage result{across, down, {}, {}};
    SheetPage& page = result.page;
    page.width = plan_.pageWidth;
    page.height = plan_.pageHeight;
    // Every page of a column of pages, and of a row, puts its stretch of the poster in one place.
    const double room = plan_.pageWidth - 2 * kMargin - (x.tile >= 0 ? plan_.rightRoom : 0);
    dx_ = kMargin + std::max(0.0, (room - (x.to - x.from)) / 2) - x.from;
    dy_ = kMargin + kHeaderHeight - y.from;
    page.place = SheetPlace{index_, across, down, dx_, dy_};
    if (x.tile >= 0 && y.tile >= 0) {
      result.part = "столбцы " + Range(x.first, x.end) + ", строки " + Range(y.first, y.end);
      page.grids.push_back({index_, x.first, y.first, x.end - x.first, y.end - y.first, dx_ + x.first * cell_,
                            dy_ + y.first * cell_, cell_, false});
    } else if (x.tile >= 0) {
      result.part = "подсказки столбцов " + Range(x.first, x.end) + PieceOf(y, plan_.down.MostPieces());
    } else {
      result.part = "подсказки строк " + Range(y.first, y.end) + PieceOf(x, plan_.across.MostPieces());
    }
    if (y.tile >= 0) RowClues(page, x, y);
    if (x.tile >= 0) ColumnClues(page, x, y);
    if (x.tile >= 0 && y.tile >= 0) {
      GridLines(page, x, y);
      EdgeNumbers(page, x, y);
    }
    Marks(page, across, down);
    return result;
  }

  void Line(SheetPage& page, double x1, double y1, double x2, double y2, double width) const {
    page.lines.push_back({dx_ + x1, dy_ + y1, dx_ + x2, dy_ + y2, width});
  }
  void Shade(SheetPage& page, double x1, double y1, double x2, double y2) const {
    if (x2 > x1 && y2 > y1) page.boxes.push_back({dx_ + x1, dy_ + y1, x2 - x1, y2 - y1, true});
  }
  // Thick every 5 lines and at the grid's end; the tiles, cut at multiples of 5, are framed so too.
  double Width(int index, int count) const { return index % kBlock == 0 || index == count ? thick_ : thin_; }

  // The row clues of a tile of rows within the stretch `x`: shaded, with the rows' lines through
  // them and a frame at their outer edge.
  void RowClues(SheetPage& page, const Window& x, const Window& y) const {
    const double depth = rowDepths_[std::size_t(y.tile)];
    const double left = std::max(x.from, -depth), right = std::min(x.to, 0.0);
    if (right <= left) return;
    Shade(page, left, y.first * cell_, right, y.end * cell_);
    for (int row = y.first; row <= y.end; ++row)
      Line(page, left, row * cell_, right, row * cell_, Width(row, puzzle_.Rows()));
    if (-depth >= x.from) Line(page, -depth, y.first * cell_, -depth, y.end * cell_, thick_);
    for (int row = y.first; row < y.end; ++row) {
      const LineClue shown = Shown(puzzle_.rowClues[std::size_t(row)]);
      const std::vector<double> middles = RowNumberMiddles(shown, plan_.rowClues, plan_.clue);
      const double middle = (row + 0.5) * cell_;
      for (std::size_t i = 0; i < middles.size(); ++i)
        if (middles[i] > x.from && middles[i] < x.to)
          page.texts.push_back(Number(middles[i], middle, shown[shown.size() - 1 - i], 1));
    }
  }

  void ColumnClues(SheetPage& page, const Window& x, const Window& y) const {
    const double depth = columnDepths_[std::size_t(x.tile)];
    const double top = std::max(y.from, -depth), bottom = std::min(y.to, 0.0);
    if (bottom <= top) return;
    Shade(page, x.first * cell_, top, x.end * cell_, bottom);
    for (int col = x.first; col <= x.end; ++col)
      Line(page, col * cell_, top, col * cell_, bottom, Width(col, puzzle_.Cols()));
    if (-depth >= y.from) Line(page, x.first * cell_, -depth, x.end * cell_, -depth, thick_);
    const ClueSide& side = plan_.columnClues;
    for (int col = x.first; col < x.end; ++col) {
      const LineClue shown = Shown(puzzle_.colClues[std::size_t(col)]);
      const double centre = (col + 0.5) * cell_;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const double middle = -side.start - (double(i) + 0.5) * side.unit;
        if (middle <= y.from || middle >= y.to) continue;
        const int number = shown[shown.size() - 1 - i];
        page.texts.push_back(Number(centre, middle, number, ColumnNumberStretch(Digits(number), cell_, plan_.clue)));
      }
    }
  }

  SheetText Number(double x, double middle, int number, double stretch) const {
    return {dx_ + x,
            dy_ + middle + kDigitMiddle * plan_.clue,
            plan_.clue,
            TextAnchor::Middle,
            std::to_string(number),
            false,
            stretch};
  }

  void GridLines(SheetPage& page, const Window& x, const Window& y) const {
    const double left = x.first * cell_, right = x.end * cell_, top = y.first * cell_, bottom = y.end * cell_;
    for (int row = y.first; row <= y.end; ++row)
      Line(page, left, row * cell_, right, row * cell_, Width(row, puzzle_.Rows()));
    for (int col = x.first; col <= x.end; ++col)
      Line(page, col * cell_, top, col * cell_, bottom, Width(col, puzzle_.Cols()));
  }

  // The numbers of the rows and columns, in grey, right of and below the tile: every fifth and
  // the last.
  void EdgeNumbers(SheetPage& page, const Window& x, const Window& y) const {
    const double size = plan_.edge;
    const auto numbered = [](int line, int count) { return (line + 1) % kBlock == 0 || line + 1 == count; };
    for (int row = y.first; row < y.end; ++row)
      if (numbered(row, puzzle_.Rows()))
        page.texts.push_back({dx_ + x.end * cell_ + kEdgeGap, dy_ + (row + 0.5) * cell_ + kDigitMiddle * size, size,
                              TextAnchor::Start, std::to_string(row + 1), true, 1});
    for (int col = x.first; col < x.end; ++col)
      if (numbered(col, puzzle_.Cols()))
        page.texts.push_back({dx_ + (col + 0.5) * cell_, dy_ + y.end * cell_ + kEdgeGap + 0.75 * size, size,
                              TextAnchor::Middle, std::to_string(col + 1), true,
                              ColumnNumberStretch(Digits(col + 1), cell_, size)});
  }

  // Short lines in the margin that continue each edge where the page joins a neighbour.
  void Marks(SheetPage& page, int across, int down) const {
    const Window &x = columns_[std::size_t(across)], &y = rows_[std::size_t(down)];
    const double width = page.width, height = page.height;
    const auto vertical = [&](double at) {
      page.lines.push_back({dx_ + at, kMarkFrom, dx_ + at, kMarkTo, kMarkWidth});
      page.lines.push_back({dx_ + at, height - kMarkTo, dx_ + at, height - kMarkFrom, kMarkWidth});
    };
    const auto horizontal = [&](double at) {
      page.lines.push_back({kMarkFrom, dy_ + at, kMarkTo, dy_ + at, kMarkWidth});
      page.lines.push_back({width - kMarkTo, dy_ + at, width - kMarkFrom, dy_ + at, kMarkWidth});
    };
    if (Exists(across - 1, down)) vertical(x.from);
    if (Exists(across + 1, down)) vertical(x.to);
    if (Exists(across, down - 1)) horizontal(y.from);
    if (Exists(across, down + 1)) horizontal(y.to);
  }

  const Nonogram& puzzle_;
  int index_;
  const PosterPlan& plan_;
  double cell_, thin_, thick_;
  std::vector<double> rowDepths_, columnDepths_;
  std::vector<Window> columns_, rows_;
  // Where the stretch of the poster on the page being built lies: page = poster + offset.
  double dx_ = 0, dy_ = 0;
};

}  // namespace

Poster PosterOf(const Nonogram& puzzle, int index, const PosterPlan& plan) {
  return PosterBuilder(puzzle, index, plan).Build();
}

}  // namespace talvek::sheet
