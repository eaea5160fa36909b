#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/GridZoom.h"
#include "nonogram/PuzzleSolver.h"

class QScrollBar;

namespace talvek {

// Cells of `cellSize` pixels, each followed by a one-pixel grid line.
// The longer side of the puzzle decides, so that the cells are square.
int ViewCellSize(int cols, int rows, int viewWidth, int viewHeight);

// The puzzle view: square cells with one-pixel lines on the button-face background,
// anchored at the top-left corner. Nothing else is drawn: no frame, no focus or selection mark.
// Ctrl+wheel, Ctrl+= and Ctrl+- zoom it, with scroll bars once the grid outgrows the view, and
// Ctrl+0 shows it whole again; the tooltip names the cell under the mouse and its clues.
class TCellGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TCellGrid(QWidget* parent = nullptr);

  // `cells` holds one 8-bit pixel per cell, 1 where filled and 0 where empty (a null image
  // for an empty puzzle), with the colours to use when it is scaled down. A cell size
  // below 1 shows the whole puzzle scaled down to fit the view, without lines.
  // These are the puzzle's cells as converted: cells SetCell changes later are marked.
  // The view shows the whole puzzle again, and no area is kept.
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
  // Shades these areas of cells lightly: the ones the repair leaves alone.
  void ShowKeptAreas(std::vector<QRect> areas);

  // Zooms in or out one step around `anchor`, a point of the view that keeps its cell; or
  // shows the whole puzzle again.
  void ZoomIn(QPoint anchor);
  void ZoomOut(QPoint anchor);
  void ZoomToFit();
  int CellSize() const { return zoom_.CellSize(); }

  // The cell under `point`, a point of the view, if any: a grid line counts with the cell before it.
  std::optional<CellPosition> CellAt(QPoint point) const;
  // The point of the view where the cell's middle is shown (perhaps outside the part in view).
  QPoint MiddleOf(CellPosition cell) const;

  // Orange: apart from the blue of a filled cell, the background and the lines alike.
  static constexpr QRgb MarkColour = qRgb(255, 128, 0);
  // A cell the maker filled, and one the maker emptied: apart from each other, the blue, the
  // background and the orange frames.
  static constexpr QRgb FilledMarkColour = qRgb(0, 170, 0);
  static constexpr QRgb EmptiedMarkColour = qRgb(220, 0, 0);
  // The light shade over areas to keep, and the frame of one being marked.
  static constexpr QRgb KeptShade = qRgba(255, 200, 0, 80);

  QColor LineColour() const;

 signals:
  // A press of the left button on a cell, and each other cell the pointer is then dragged over.
  void CellPressed(int col, int row);
  void CellDragged(int col, int row);
  // Shift with the left button: a drag over several cells marks their rectangle, a click one cell.
  void KeepAreaMarked(QRect cells);
  void KeepCellClicked(int col, int row);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Render();
  void RenderCells(QPainter& painter, QRect range);
  void RenderChanges(QPainter& painter, QRect range);
  void RenderScaledDown(QPainter& painter);
  void RenderKept(QPainter& painter);
  // The part of the view the grid is shown in: the view less its scroll bars.
  QSize Viewport() const;
  // The cells of the grid in view, at least partly.
  QRect VisibleCells() const;
  QPoint Offset() const;
  void ZoomAround(QPoint anchor, bool changed, QPointF cell);
  QPointF CellPointAt(QPoint point) const;
  void LayOutScrollBars();
  void Invalidate();

  QImage cells_;
  QImage converted_;  // the cells as ShowCells gave them
  TGridZoom zoom_;
  std::vector<CellPosition> marks_;
  std::vector<QRect> kept_;
  std::optional<CellPosition> dragged_;    // the cell the pointer was last dragged over
  std::optional<CellPosition> keepStart_;  // where a Shift+drag began
  std::optional<QRect> keeping_;           // the area it covers so far
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  // The part in view, made once per change and copied to the screen on every paint.
  QImage view_;
};

}  // namespace talvek
