#include "app/CellGrid.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace talvek {

namespace {

// The side, in screen pixels, of a mark in the scaled-down view: a cell there is under a pixel.
constexpr int kDotSide = 3;

// A square of kDotSide pixels around (x, y), kept inside `image`; only its edge when `ring`.
void DrawDot(QImage& image, int x, int y, QRgb colour, bool ring) {
  const int left = std::clamp(x - kDotSide / 2, 0, std::max(0, image.width() - kDotSide));
  const int top = std::clamp(y - kDotSide / 2, 0, std::max(0, image.height() - kDotSide));
  for (int dy = 0; dy < kDotSide && top + dy < image.height(); ++dy) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + dy));
    for (int dx = 0; dx < kDotSide && left + dx < image.width(); ++dx) {
      const bool edge = dx == 0 || dy == 0 || dx == kDotSide - 1 || dy == kDotSide - 1;
      if (!ring || edge) line[left + dx] = colour;
    }
  }
}

}  // namespace

int ViewCellSize(int cols, int rows, int viewWidth, int viewHeight) {
  if (cols >= rows) return viewWidth / (cols + 1) - 1;
  return viewHeight / (rows + 1) - 1;
}

void TCellGrid::ShowCells(const QImage& cells, int cellSize) {
  cells_ = cells;
  converted_ = cells;
  cellSize_ = cellSize;
  marks_.clear();
  dragged_.reset();
  Invalidate();
}

void TCellGrid::SetCell(int col, int row, bool filled) {
  cells_.setPixel(col, row, filled ? 1 : 0);
  marks_.clear();
  Invalidate();
}

void TCellGrid::ShowMarks(std::vector<CellPosition> cells) {
  marks_ = std::move(cells);
  Invalidate();
}

void TCellGrid::Invalidate() {
  view_ = QImage();
  update();
}

QColor TCellGrid::LineColour() const {
  const QColor silver(192, 192, 192);
  return palette().color(QPalette::Button) == silver ? QColor(128, 128, 128) : silver;
}

QSize TCellGrid::Fitted() const {
  const int longer = std::max(cells_.width(), cells_.height());
  return {std::max(1, cells_.width() * width() / longer), std::max(1, cells_.height() * height() / longer)};
}

std::optional<CellPosition> TCellGrid::CellAt(QPoint point) const {
  if (cells_.isNull() || point.x() < 0 || point.y() < 0) return std::nullopt;
  CellPosition cell{};
  if (cellSize_ < 1) {
    const QSize fitted = Fitted();
    // By the middle of the pixel, where several cells share it.
    cell = {(2 * point.x() + 1) * cells_.width() / (2 * fitted.width()),
            (2 * point.y() + 1) * cells_.height() / (2 * fitted.height())};
  } else {
    cell = {point.x() / (cellSize_ + 1), point.y() / (cellSize_ + 1)};
  }
  if (cell.col >= cells_.width() || cell.row >= cells_.height()) return std::nullopt;
  return cell;
}

void TCellGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragged_ = CellAt(event->position().toPoint());
  if (dragged_) emit CellPressed(dragged_->col, dragged_->row);
}

void TCellGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !dragged_) return QWidget::mouseMoveEvent(event);
  const std::optional<CellPosition> cell = CellAt(event->position().toPoint());
  if (!cell || cell == dragged_) return;
  dragged_ = cell;
  emit CellDragged(cell->col, cell->row);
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
  RenderChanges(painter);
  // A stroked QRect covers its width plus one pixel.
  const int outset = cellSize_ >= 4 ? 0 : 1;
  const int side = cellSize_ - 1 + 2 * outset;
  painter.setPen(QPen(QColor(MarkColour), 0));
  painter.setBrush(Qt::NoBrush);
  for (const CellPosition& cell : marks_)
    painter.drawRect(cell.col * pitch - outset, cell.row * pitch - outset, side, side);
}

// The cells that differ from the conversion: a square in the middle of a cell with room for one,
// else the cell and the lines around it.
void TCellGrid::RenderChanges(QPainter& painter) {
  const int pitch = cellSize_ + 1;
  const int side = cellSize_ >= 4 ? std::max(3, cellSize_ / 2) : cellSize_ + 2;
  const int inset = cellSize_ >= 4 ? (cellSize_ - side + 1) / 2 : -1;
  for (int row = 0; row < cells_.height(); ++row) {
    const uchar* now = cells_.constScanLine(row);
    const uchar* before = converted_.constScanLine(row);
    for (int col = 0; col < cells_.width(); ++col) {
      if (now[col] == before[col]) continue;
      painter.fillRect(col * pitch + inset, row * pitch + inset, side, side,
                       QColor(now[col] != 0 ? FilledMarkColour : EmptiedMarkColour));
    }
  }
}

void TCellGrid::RenderScaledDown(QPainter& painter) {
  const int cols = cells_.width();
  const int rows = cells_.height();
  const QSize fitted = Fitted();
  painter.drawImage(QPoint(0, 0), cells_.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  painter.end();
  // Each cell's mark around the pixel its middle falls in.
  const auto x = [&](int col) { return (2 * col + 1) * fitted.width() / (2 * cols); };
  const auto y = [&](int row) { return (2 * row + 1) * fitted.height() / (2 * rows); };
  for (int row = 0; row < rows; ++row) {
    const uchar* now = cells_.constScanLine(row);
    const uchar* before = converted_.constScanLine(row);
    for (int col = 0; col < cols; ++col)
      if (now[col] != before[col])
        DrawDot(view_, x(col), y(row), now[col] != 0 ? FilledMarkColour : EmptiedMarkColour, false);
  }
  for (const CellPosition& cell : marks_) DrawDot(view_, x(cell.col), y(cell.row), MarkColour, true);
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
