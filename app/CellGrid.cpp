#include "CellGrid.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace talvek {

int ViewCellSize(int cols, int rows, int viewWidth, int viewHeight) {
  if (cols >= rows) return viewWidth / (cols + 1) - 1;
  return viewHeight / (rows + 1) - 1;
}

void TCellGrid::ShowCells(const QImage& cells, int cellSize) {
  cells_ = cells;
  cellSize_ = cellSize;
  marks_.clear();
  view_ = QImage();
  update();
}

void TCellGrid::ShowMarks(std::vector<CellPosition> cells) {
  marks_ = std::move(cells);
  view_ = QImage();
  update();
}

QColor TCellGrid::LineColour() const {
  const QColor silver(192, 192, 192);
  return palette().color(QPalette::Button) == silver ? QColor(128, 128, 128) : silver;
}

void TCellGrid::Render() {
  view_ = QImage(QWidget::size(), QImage::Format_RGB32);
  view_.fill(palette().color(QPalette::Button));
  if (cells_.isNull()) return;
  QPainter painter(&view_);
  if (cellSize_ < 1) {
    RenderScaledDown(painter);
    return;
  }
  const int cols = cells_.width();
  const int rows = cells_.height();
  // Runs of filled cells as one rectangle each; the lines go over them.
  const int pitch = cellSize_ + 1;
  const QColor blue(0, 0, 255);
  for (int row = 0; row < rows; ++row) {
    const uchar* line = cells_.constScanLine(row);
    for (int col = 0; col < cols;) {
      if (line[col] == 0) {
        ++col;
        continue;
      }
      const int first = col;
      while (col < cols && line[col] != 0) ++col;
      painter.fillRect(first * pitch, row * pitch, (col - first) * pitch, pitch, blue);
    }
  }
  const QColor line = LineColour();
  for (int col = 0; col < cols; ++col) painter.fillRect(col * pitch + cellSize_, 0, 1, rows * pitch, line);
  for (int row = 0; row < rows; ++row) painter.fillRect(0, row * pitch + cellSize_, cols * pitch, 1, line);
  // A stroked QRect covers its width plus one pixel.
  const int outset = cellSize_ >= 4 ? 0 : 1;
  const int side = cellSize_ - 1 + 2 * outset;
  painter.setPen(QPen(QColor(MarkColour), 0));
  painter.setBrush(Qt::NoBrush);
  for (const CellPosition& cell : marks_)
    painter.drawRect(cell.col * pitch - outset, cell.row * pitch - outset, side, side);
}

void TCellGrid::RenderScaledDown(QPainter& painter) {
  const int cols = cells_.width();
  const int rows = cells_.height();
  const int longer = std::max(cols, rows);
  const QSize fitted(std::max(1, cols * width() / longer), std::max(1, rows * height() / longer));
  painter.drawImage(QPoint(0, 0), cells_.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  painter.end();
  for (const CellPosition& cell : marks_) {
    auto* line = reinterpret_cast<QRgb*>(view_.scanLine(cell.row * fitted.height() / rows));
    line[cell.col * fitted.width() / cols] = MarkColour;
  }
}

void TCellGrid::paintEvent(QPaintEvent* event) {
  if (view_.isNull()) Render();
  QPainter painter(this);
  painter.drawImage(event->rect(), view_, event->rect());
}

void TCellGrid::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) view_ = QImage();
  QWidget::changeEvent(event);
}

void TCellGrid::resizeEvent(QResizeEvent* event) {
  view_ = QImage();
  QWidget::resizeEvent(event);
}

}  // namespace talvek
