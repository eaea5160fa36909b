#pragma once

#include <QImage>
#include <QWidget>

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

  QColor LineColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Render();

  QImage cells_;
  int cellSize_ = 1;
  // The whole view, made once per change and copied to the screen on every paint.
  QImage view_;
};

}  // namespace talvek
