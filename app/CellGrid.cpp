#include "app/CellGrid.h"

#include <QHelpEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "app/CellClues.h"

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

bool Contains(const QRect& area, CellPosition cell) { return area.contains(cell.col, cell.row); }

}  // namespace

int ViewCellSize(int cols, int rows, int viewWidth, int viewHeight) {
  if (cols >= rows) return viewWidth / (cols + 1) - 1;
  return viewHeight / (rows + 1) - 1;
}

TCellGrid::TCellGrid(QWidget* parent)
    : QWidget(parent),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, &TCellGrid::Invalidate);
  }
  const std::pair<QKeySequence, void (TCellGrid::*)(QPoint)> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Equal), &TCellGrid::ZoomIn},
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), &TCellGrid::ZoomIn},
      {QKeySequence(Qt::CTRL | Qt::Key_Minus), &TCellGrid::ZoomOut}};
  for (const auto& key : keys)
    connect(new QShortcut(key.first, this), &QShortcut::activated, this,
            [this, zoom = key.second] { (this->*zoom)(QPoint(Viewport().width() / 2, Viewport().height() / 2)); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this, &TCellGrid::ZoomToFit);
}

void TCellGrid::ShowCells(const QImage& cells, int cellSize) {
  cells_ = cells;
  converted_ = cells;
  zoom_.Reset(cellSize, cells.size());
  marks_.clear();
  kept_.clear();
  dragged_.reset();
  keeping_.reset();
  LayOutScrollBars();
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

void TCellGrid::ShowKeptAreas(std::vector<QRect> areas) {
  kept_ = std::move(areas);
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

// Which bars the grid needs: each one takes room from the other's side.
void TCellGrid::LayOutScrollBars() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize content = zoom_.ContentSize(size());
  bool across = false;
  bool down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = content.width() > width() - (down ? extent : 0);
    down = content.height() > height() - (across ? extent : 0);
  }
  const QSize view = size() - QSize(down ? extent : 0, across ? extent : 0);
  horizontal_->setGeometry(0, height() - extent, view.width(), extent);
  vertical_->setGeometry(width() - extent, 0, extent, view.height());
  horizontal_->setRange(0, std::max(0, content.width() - view.width()));
  vertical_->setRange(0, std::max(0, content.height() - view.height()));
  horizontal_->setPageStep(view.width());
  vertical_->setPageStep(view.height());
  const int pitch = std::max(1, zoom_.CellSize() + 1);
  horizontal_->setSingleStep(3 * pitch);
  vertical_->setSingleStep(3 * pitch);
  horizontal_->setVisible(across);
  vertical_->setVisible(down);
}

QSize TCellGrid::Viewport() const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return size() - QSize(vertical_->isVisibleTo(this) ? extent : 0, horizontal_->isVisibleTo(this) ? extent : 0);
}

QPoint TCellGrid::Offset() const { return {horizontal_->value(), vertical_->value()}; }

QRect TCellGrid::VisibleCells() const {
  const int pitch = zoom_.CellSize() + 1;
  const QPoint first = Offset() / pitch;
  const QSize view = Viewport();
  const QPoint last((Offset().x() + view.width()) / pitch, (Offset().y() + view.height()) / pitch);
  return QRect(first, last).intersected(QRect(QPoint(0, 0), cells_.size()));
}

// The cell under `point`, in cells and their fractions.
QPointF TCellGrid::CellPointAt(QPoint point) const {
  const QSize content = zoom_.ContentSize(size());
  return {double(point.x() + Offset().x()) * cells_.width() / content.width(),
          double(point.y() + Offset().y()) * cells_.height() / content.height()};
}

void TCellGrid::ZoomIn(QPoint anchor) {
  const QPointF cell = CellPointAt(anchor);
  ZoomAround(anchor, zoom_.ZoomIn(), cell);
}

void TCellGrid::ZoomOut(QPoint anchor) {
  const QPointF cell = CellPointAt(anchor);
  ZoomAround(anchor, zoom_.ZoomOut(), cell);
}

void TCellGrid::ZoomToFit() { ZoomAround({0, 0}, zoom_.Fit(), {0, 0}); }

// After a zoom, the cell that was under `anchor` is there again, as far as the scroll bars go.
void TCellGrid::ZoomAround(QPoint anchor, bool changed, QPointF cell) {
  if (!changed || cells_.isNull()) return;
  const QSignalBlocker blockAcross(horizontal_);
  const QSignalBlocker blockDown(vertical_);
  LayOutScrollBars();
  const QSize content = zoom_.ContentSize(size());
  horizontal_->setValue(int(cell.x() * content.width() / cells_.width()) - anchor.x());
  vertical_->setValue(int(cell.y() * content.height() / cells_.height()) - anchor.y());
  Invalidate();
}

std::optional<CellPosition> TCellGrid::CellAt(QPoint point) const {
  const QSize view = Viewport();
  if (cells_.isNull() || point.x() < 0 || point.y() < 0 || point.x() >= view.width() || point.y() >= view.height())
    return std::nullopt;
  CellPosition cell{};
  if (zoom_.Scaled()) {
    const QSize fitted = zoom_.ContentSize(size());
    // By the middle of the pixel, where several cells share it.
    cell = {(2 * point.x() + 1) * cells_.width() / (2 * fitted.width()),
            (2 * point.y() + 1) * cells_.height() / (2 * fitted.height())};
  } else {
    const int pitch = zoom_.CellSize() + 1;
    cell = {(point.x() + Offset().x()) / pitch, (point.y() + Offset().y()) / pitch};
  }
  if (cell.col >= cells_.width() || cell.row >= cells_.height()) return std::nullopt;
  return cell;
}

QPoint TCellGrid::MiddleOf(CellPosition cell) const {
  if (zoom_.Scaled()) {
    const QSize fitted = zoom_.ContentSize(size());
    return {(2 * cell.col + 1) * fitted.width() / (2 * cells_.width()),
            (2 * cell.row + 1) * fitted.height() / (2 * cells_.height())};
  }
  const int pitch = zoom_.CellSize() + 1;
  return QPoint(cell.col * pitch + zoom_.CellSize() / 2, cell.row * pitch + zoom_.CellSize() / 2) - Offset();
}

bool TCellGrid::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const std::optional<CellPosition> cell = CellAt(help->pos());
  if (!cell) return QWidget::event(event);
  // Up while the mouse stays on the cell; the next cell brings its own.
  const int pitch = std::max(1, zoom_.CellSize() + 1);
  const QRect area = zoom_.Scaled() ? QRect(help->pos(), QSize(1, 1))
                                    : QRect(QPoint(cell->col, cell->row) * pitch - Offset(), QSize(pitch, pitch));
  QToolTip::showText(help->globalPos(), CellCluesText(cells_, *cell) + QStringLiteral("\n\n") + toolTip(), this, area,
                     toolTipDuration());
  return true;
}

void TCellGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const std::optional<CellPosition> cell = CellAt(event->position().toPoint());
  dragged_.reset();
  keepStart_.reset();
  if (event->modifiers() & Qt::ShiftModifier) {
    keepStart_ = cell;
    if (cell) keeping_ = QRect(cell->col, cell->row, 1, 1);
    Invalidate();
    return;
  }
  dragged_ = cell;
  if (dragged_) emit CellPressed(dragged_->col, dragged_->row);
}

void TCellGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const std::optional<CellPosition> cell = CellAt(event->position().toPoint());
  if (keepStart_) {
    if (!cell) return;
    keeping_ = QRect(QPoint(keepStart_->col, keepStart_->row), QPoint(cell->col, cell->row)).normalized();
    Invalidate();
    return;
  }
  if (!dragged_ || !cell || cell == dragged_) return;
  dragged_ = cell;
  emit CellDragged(cell->col, cell->row);
}

void TCellGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !keepStart_) return QWidget::mouseReleaseEvent(event);
  const std::optional<QRect> area = keeping_;
  keepStart_.reset();
  keeping_.reset();
  Invalidate();
  if (!area) return;
  if (area->width() == 1 && area->height() == 1)
    emit KeepCellClicked(area->x(), area->y());
  else
    emit KeepAreaMarked(*area);
}

void TCellGrid::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    // Shift turns the wheel sideways, as scroll areas do.
    QScrollBar* bar =
        (event->modifiers() & Qt::ShiftModifier) || event->angleDelta().y() == 0 ? horizontal_ : vertical_;
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    bar->setValue(bar->value() - delta * bar->singleStep() / 120);
    return;
  }
  const QPoint anchor = event->position().toPoint();
  if (event->angleDelta().y() > 0)
    ZoomIn(anchor);
  else if (event->angleDelta().y() < 0)
    ZoomOut(anchor);
}

void TCellGrid::Render() {
  view_ = QImage(QWidget::size(), QImage::Format_RGB32);
  view_.fill(palette().color(QPalette::Button));
  if (cells_.isNull()) return;
  QPainter painter(&view_);
  if (zoom_.Scaled()) {
    RenderScaledDown(painter);
    return;
  }
  painter.setClipRect(QRect(QPoint(0, 0), Viewport()));
  painter.translate(-Offset());
  const QRect range = VisibleCells();
  RenderCells(painter, range);
  RenderChanges(painter, range);
  RenderKept(painter);
  // A stroked QRect covers its width plus one pixel.
  const int cellSize = zoom_.CellSize();
  const int pitch = cellSize + 1;
  const int outset = cellSize >= 4 ? 0 : 1;
  const int side = cellSize - 1 + 2 * outset;
  painter.setPen(QPen(QColor(MarkColour), 0));
  painter.setBrush(Qt::NoBrush);
  for (const CellPosition& cell : marks_)
    if (Contains(range, cell)) painter.drawRect(cell.col * pitch - outset, cell.row * pitch - outset, side, side);
}

// Runs of filled cells as one rectangle each; the lines go over them.
void TCellGrid::RenderCells(QPainter& painter, QRect range) {
  const int cellSize = zoom_.CellSize();
  const int pitch = cellSize + 1;
  const QColor blue(0, 0, 255);
  for (int row = range.top(); row <= range.bottom(); ++row) {
    const uchar* line = cells_.constScanLine(row);
    for (int col = range.left(); col <= range.right();) {
      if (line[col] == 0) {
        ++col;
        continue;
      }
      const int first = col;
      while (col <= range.right() && line[col] != 0) ++col;
      painter.fillRect(first * pitch, row * pitch, (col - first) * pitch, pitch, blue);
    }
  }
  const QColor line = LineColour();
  const int top = range.top() * pitch;
  const int left = range.left() * pitch;
  const int height = (range.bottom() + 1) * pitch - top;
  const int width = (range.right() + 1) * pitch - left;
  for (int col = range.left(); col <= range.right(); ++col)
    painter.fillRect(col * pitch + cellSize, top, 1, height, line);
  for (int row = range.top(); row <= range.bottom(); ++row)
    painter.fillRect(left, row * pitch + cellSize, width, 1, line);
}

// The cells that differ from the conversion: a square in the middle of a cell with room for one,
// else the cell and the lines around it.
void TCellGrid::RenderChanges(QPainter& painter, QRect range) {
  const int cellSize = zoom_.CellSize();
  const int pitch = cellSize + 1;
  const int side = cellSize >= 4 ? std::max(3, cellSize / 2) : cellSize + 2;
  const int inset = cellSize >= 4 ? (cellSize - side + 1) / 2 : -1;
  for (int row = range.top(); row <= range.bottom(); ++row) {
    const uchar* now = cells_.constScanLine(row);
    const uchar* before = converted_.constScanLine(row);
    for (int col = range.left(); col <= range.right(); ++col) {
      if (now[col] == before[col]) continue;
      painter.fillRect(col * pitch + inset, row * pitch + inset, side, side,
                       QColor(now[col] != 0 ? FilledMarkColour : EmptiedMarkColour));
    }
  }
}

// The areas to keep, and the one being marked, over the cells they cover; in content pixels.
void TCellGrid::RenderKept(QPainter& painter) {
  const QSize content = zoom_.ContentSize(size());
  const auto pixels = [&](const QRect& area) {
    const QPoint topLeft(area.left() * content.width() / cells_.width(),
                         area.top() * content.height() / cells_.height());
    const QPoint end((area.right() + 1) * content.width() / cells_.width(),
                     (area.bottom() + 1) * content.height() / cells_.height());
    return QRect(topLeft, end - QPoint(1, 1));
  };
  for (const QRect& area : kept_) painter.fillRect(pixels(area), QColor::fromRgba(KeptShade));
  if (!keeping_) return;
  painter.setPen(QPen(QColor(MarkColour), 0, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(pixels(*keeping_));
}

void TCellGrid::RenderScaledDown(QPainter& painter) {
  const int cols = cells_.width();
  const int rows = cells_.height();
  const QSize fitted = zoom_.ContentSize(size());
  painter.drawImage(QPoint(0, 0), cells_.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  RenderKept(painter);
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
  LayOutScrollBars();
  view_ = QImage();
  QWidget::resizeEvent(event);
}

}  // namespace talvek
