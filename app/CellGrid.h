#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// Cells of `cellSize` pixels, each followed by a one-pixel grid line.
// The longer side of the puzzle decides, so that the cells are square.
int ViewCellSize(int cols, int rows, int viewWidth, int viewHeight);

// The puzzle view: square cells with one-pixel lines on the button-face background,
// anchored at the top-left corner. Nothing else is drawn: no frame, no focus or selection mark.
class TCellGrid : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // `cells` holds one 8-bit pixel per cell, 1 where filled and 0 where empty (a null image
  // for an empty puzzle), with the colours to use when it is scaled down. A cell size
  // below 1 shows the whole puzzle scaled down to fit the view, without lines.
  // These are the puzzle's cells as converted: cells SetCell changes later are marked.
  void ShowCells(const QImage& cells, int cellSize);
  // One cell as the maker set it. A cell that differs from ShowCells' gets a square in its middle,
  // green where it was filled, red where it was emptied; cells of 3 pixels or fewer are covered
  // with the colour up to the lines around them, and a scaled-down view gives each a square of
  // 3 x 3 pixels where it falls. Clears the frames of ShowMarks, which told of the cells before.
  void SetCell(int col, int row, bool filled);
  bool IsFilled(int col, int row) const { return cells_.pixelIndex(col, row) != 0; }
  // Frames these cells until the next ShowCells or SetCell: inside the cell's edge when 2 x 2
  // pixels of its colour stay within (cells of 4 pixels or more), else on the grid lines around
  // it; a scaled-down view gives each one a ring of 3 x 3 pixels where it falls.
  void ShowMarks(std::vector<CellPosition> cells);

  // The cell under `point`, a point of the view, if any: a grid line counts with the cell before it.
  std::optional<CellPosition> CellAt(QPoint point) const;

  // Orange: apart from the blue of a filled cell, the background and the lines alike.
  static constexpr QRgb MarkColour = qRgb(255, 128, 0);
  // A cell the maker filled, and one the maker emptied: apart from each other, the blue, the
  // background and the orange frames.
  static constexpr QRgb FilledMarkColour = qRgb(0, 170, 0);
  static constexpr QRgb EmptiedMarkColour = qRgb(220, 0, 0);

  QColor LineColour() const;

 signals:
  // A press of the left button on a cell, and each other cell the pointer is then dragged over.
  void CellPressed(int col, int row);
  void CellDragged(int col, int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Render();
  void RenderChanges(QPainter& painter);
  void RenderScaledDown(QPainter& painter);
  // The size the whole puzzle takes when scaled down.
  QSize Fitted() const;
  void Invalidate();

  QImage cells_;
  QImage converted_;  // the cells as ShowCells gave them
  int cellSize_ = 1;
  std::vector<CellPosition> marks_;
  std::optional<CellPosition> dragged_;  // the cell the pointer was last dragged over
  // The whole view, made once per change and copied to the screen on every paint.
  QImage view_;
};

}  // namespace talvek
