#include "app/PicturePreview.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "picture/ScaleDown.h"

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

PicturePreview LoadPreview(const std::filesystem::path& file, QSize box, WhiteLevel level) {
  // A picture decoded whole whose colours would not fit shows black and white.
  PixelSource source(file, PictureCodecs(), {WholePicture::Keep::WhiteMaskPastTheLimit, level});
  PicturePreview preview;
  preview.width = source.Width();
  preview.height = source.Height();
  const QSize fitted = FitPreviewSize(preview.width, preview.height, box);
  if (fitted.isEmpty()) return preview;

  const std::vector<Rgb> pixels = ScaleDown(file, source, fitted.width(), fitted.height(), level);
  preview.image = QImage(fitted, QImage::Format_RGB32);
  for (int y = 0; y < fitted.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(preview.image.scanLine(y));
    const Rgb* in = pixels.data() + std::size_t(y) * std::size_t(fitted.width());
    for (int x = 0; x < fitted.width(); ++x) out[x] = qRgb(in[x].r, in[x].g, in[x].b);
  }
  return preview;
}

}  // namespace talvek
