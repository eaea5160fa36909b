#pragma once

#include <QImage>
#include <QWidget>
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

  // `cells` holds one 8-bit pixel per cell, non-zero where filled (a null image for an
  // empty puzzle), with the colours to use when it is scaled down. A cell size
  // below 1 shows the whole puzzle scaled down to fit the view, without lines.
  void ShowCells(const QImage& cells, int cellSize);
  // Frames these cells until the next ShowCells: inside the cell's edge when 2 x 2 pixels of
  // its colour stay within (cells of 4 pixels or more), else on the grid lines around it; a
  // scaled-down view gives each one a dot where it falls.
  void ShowMarks(std::vector<CellPosition> cells);

  // Orange: apart from the blue of a filled cell, the background and the lines alike.
  static constexpr QRgb MarkColour = qRgb(255, 128, 0);

  QColor LineColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Render();
  void RenderScaledDown(QPainter& painter);

  QImage cells_;
  int cellSize_ = 1;
  std::vector<CellPosition> marks_;
  // The whole view, made once per change and copied to the screen on every paint.
  QImage view_;
};

}  // namespace talvek
