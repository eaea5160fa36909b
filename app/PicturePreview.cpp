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

// Source pixels [first[t], first[t + 1]) fall into target pixel t.
std::vector<int> Bins(int length, int targetLength) {
  std::vector<int> first(std::size_t(targetLength) + 1);
  for (int t = 0; t <= targetLength; ++t)
    first[std::size_t(t)] = int((std::int64_t(t) * length + targetLength - 1) / targetLength);
  return first;
}

}  // namespace

PicturePreview LoadPreview(const std::filesystem::path& file, QSize box) {
  PixelSource source(file);
  PicturePreview preview;
  preview.width = source.Width();
  preview.height = source.Height();
  const QSize fitted = FitPreviewSize(preview.width, preview.height, box);
  if (fitted.isEmpty()) return preview;

  const std::vector<int> columns = Bins(preview.width, fitted.width());
  const std::vector<int> rows = Bins(preview.height, fitted.height());
  std::vector<int> targetRow(std::size_t(preview.height));
  for (int t = 0; t < fitted.height(); ++t)
    std::fill(targetRow.begin() + rows[std::size_t(t)], targetRow.begin() + rows[std::size_t(t) + 1], t);

  // Red, green and blue sums of every target pixel.
  std::vector<std::uint64_t> sums(std::size_t(fitted.width()) * std::size_t(fitted.height()) * 3, 0);
  std::vector<Rgb> row(std::size_t(preview.width));
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    std::uint64_t* pixel = sums.data() + std::size_t(targetRow[std::size_t(y)]) * std::size_t(fitted.width()) * 3;
    for (int t = 0; t < fitted.width(); ++t, pixel += 3) {
      std::uint32_t r = 0, g = 0, b = 0;
      for (int x = columns[std::size_t(t)]; x < columns[std::size_t(t) + 1]; ++x) {
        r += row[std::size_t(x)].r;
        g += row[std::size_t(x)].g;
        b += row[std::size_t(x)].b;
      }
      pixel[0] += r;
      pixel[1] += g;
      pixel[2] += b;
    }
  }
  source.CheckFileWhole();

  preview.image = QImage(fitted, QImage::Format_RGB32);
  for (int ty = 0; ty < fitted.height(); ++ty) {
    auto* out = reinterpret_cast<QRgb*>(preview.image.scanLine(ty));
    const std::uint64_t* pixel = sums.data() + std::size_t(ty) * std::size_t(fitted.width()) * 3;
    const std::uint64_t height = std::uint64_t(rows[std::size_t(ty) + 1] - rows[std::size_t(ty)]);
    for (int tx = 0; tx < fitted.width(); ++tx, pixel += 3) {
      const std::uint64_t n = height * std::uint64_t(columns[std::size_t(tx) + 1] - columns[std::size_t(tx)]);
      out[tx] = qRgb(int((pixel[0] + n / 2) / n), int((pixel[1] + n / 2) / n), int((pixel[2] + n / 2) / n));
    }
  }
  return preview;
}

}  // namespace talvek
