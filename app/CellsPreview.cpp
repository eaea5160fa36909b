#include "app/CellsPreview.h"

#include <QPainter>

#include "app/BackgroundJob.h"

namespace talvek {

namespace {

// Below this many pixels a cell's lines would hide it.
constexpr double kSmallestLinedCell = 4;

}  // namespace

QImage CellsOverPreview(const QImage& preview, int pictureWidth, int pictureHeight, int k, const Solution& cells) {
  QImage image = preview.convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || pictureWidth <= 0 || pictureHeight <= 0) return image;
  const double sx = double(image.width()) / pictureWidth, sy = double(image.height()) / pictureHeight;
  // Each pixel of the preview shows the cell under its centre: a cell smaller than a pixel costs nothing.
  for (int py = 0; py < image.height(); ++py) {
    const int row = int((py + 0.5) / sy) / k;
    if (row >= cells.rows) break;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < image.width(); ++px) {
      const int col = int((px + 0.5) / sx) / k;
      if (col >= cells.cols) break;
      line[px] = cells.At(col, row) != 0 ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
    }
  }
  if (k * sx >= kSmallestLinedCell && k * sy >= kSmallestLinedCell) {
    const auto x = [&](int col) { return int(col * k * sx); };
    const auto y = [&](int row) { return int(row * k * sy); };
    QPainter painter(&image);
    painter.setPen(QColor(192, 192, 192));
    for (int col = 0; col <= cells.cols; ++col) painter.drawLine(x(col), y(0), x(col), y(cells.rows));
    for (int row = 0; row <= cells.rows; ++row) painter.drawLine(x(0), y(row), x(cells.cols), y(row));
  }
  return image;
}

// A picture that cannot be read keeps the preview as it is, and Next names the fault.
TCellsPreview::TCellsPreview(QObject* parent) : QObject(parent), job_(new TBackgroundJob(this)) {}

void TCellsPreview::Start(const std::filesystem::path& picture, int k, const CellRule& rule) {
  CellRule whole = rule;
  whole.trim = false;
  shown_ = job_->Start([picture, k, whole](const TBackgroundJob::Run&) { return PictureCells(k, picture, whole); },
                       [this, k](int request, const Solution& cells) {
                         if (request == shown_) emit Ready(k, cells);
                       });
}

void TCellsPreview::Cancel() {
  job_->Cancel();
  shown_ = 0;
}

}  // namespace talvek
