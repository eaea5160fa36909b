#include "PicturePreview.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PixelSource.h"

namespace talvek {

QSize FitPreviewSize(int width, int height, QSize box) {
  if (width <= box.width() && height <= box.height()) return {width, height};
  const double aspect = double(width) / height;
  int w = box.width();
  int h = int(box.width() / aspect);
  if (h > box.height()) {
    h = box.height();
    w = int(box.height() * aspect);
  }
  return {std::max(1, w), std::max(1, h)};
}

namespace {

// Which target pixel each of `length` source pixels falls into, and how many fall into each.
struct Binning {
  std::vector<int> target;
  std::vector<std::uint32_t> count;

  Binning(int length, int targetLength) : target(std::size_t(length)), count(std::size_t(targetLength), 0) {
    for (int i = 0; i < length; ++i) {
      target[std::size_t(i)] = int(std::int64_t(i) * targetLength / length);
      ++count[std::size_t(target[std::size_t(i)])];
    }
  }
};

}  // namespace

PicturePreview LoadPreview(const std::filesystem::path& file, QSize box) {
  PixelSource source(file);
  PicturePreview preview;
  preview.width = source.Width();
  preview.height = source.Height();
  const QSize fitted = FitPreviewSize(preview.width, preview.height, box);
  if (fitted.isEmpty()) return preview;

  const Binning columns(preview.width, fitted.width());
  const Binning rows(preview.height, fitted.height());
  // Red, green and blue sums of every target pixel.
  std::vector<std::uint64_t> sums(std::size_t(fitted.width()) * std::size_t(fitted.height()) * 3, 0);
  std::vector<Rgb> row(std::size_t(preview.width));
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    std::uint64_t* line = sums.data() + std::size_t(rows.target[std::size_t(y)]) * std::size_t(fitted.width()) * 3;
    for (std::size_t x = 0; x < row.size(); ++x) {
      std::uint64_t* pixel = line + std::size_t(columns.target[x]) * 3;
      pixel[0] += row[x].r;
      pixel[1] += row[x].g;
      pixel[2] += row[x].b;
    }
  }

  preview.image = QImage(fitted, QImage::Format_RGB32);
  for (int ty = 0; ty < fitted.height(); ++ty) {
    auto* out = reinterpret_cast<QRgb*>(preview.image.scanLine(ty));
    const std::uint64_t* line = sums.data() + std::size_t(ty) * std::size_t(fitted.width()) * 3;
    for (int tx = 0; tx < fitted.width(); ++tx) {
      const std::uint64_t n = std::uint64_t(columns.count[std::size_t(tx)]) * rows.count[std::size_t(ty)];
      const std::uint64_t* pixel = line + std::size_t(tx) * 3;
      out[tx] = qRgb(int((pixel[0] + n / 2) / n), int((pixel[1] + n / 2) / n), int((pixel[2] + n / 2) / n));
    }
  }
  return preview;
}

}  // namespace talvek
