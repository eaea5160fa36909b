/*
 * Decodes through libtiff's RGBA reader a band at a time and lays each pixel over white as Bgr24.
 * The constructor checks that libtiff takes the layout, settles the band height and checks the
 * memory before the row is allocated. NextRow counts upward only and calls ReadBand when it passes
 * the band it holds.
 */
#include "codecs/TiffRgbaRows.h"

#include <algorithm>

namespace talvek {

TiffRgbaRows::TiffRgbaRows(std::unique_ptr<TiffFile> file) : file_(std::move(file)) {
  TIFF* tiff = file_->Get();
  char message[1024] = {};
  // An error reported by now means a damaged file; a refusal without one means a layout libtiff
  // does not convert.
  if (!TIFFRGBAImageOK(tiff, message))
    file_->Fail(file_->Failed() ? FaultCause::TiffBadStructure : FaultCause::TiffUnsupported);
  if (!TIFFRGBAImageBegin(&image_.image, tiff, 1, message)) file_->Fail(FaultCause::TiffBadStructure);
  image_.begun = true;
  file_->HeaderRead();
  // This comes after the begin call, which sets bottom-left as the wanted orientation.
  image_.image.req_orientation = ORIENTATION_TOPLEFT;
  const std::uint32_t rows =
      TIFFIsTiled(tiff) ? file_->Field32(TIFFTAG_TILELENGTH) : file_->Field32(TIFFTAG_ROWSPERSTRIP);
  // The default rows per strip is the largest 32-bit number, which means one strip, so it is cut
  // to the height. The height must be at least 1 for the clamp to be valid.
  bandRows_ = std::clamp<std::uint32_t>(rows, 1, image_.image.height);
  // The band's colours, and libtiff's own buffer of a strip's or a tile's samples.
  const std::uint64_t width = image_.image.width;
  const std::uint64_t stored =
      TIFFIsTiled(tiff) ? std::uint64_t(TIFFTileSize64(tiff)) : std::uint64_t(TIFFScanlineSize64(tiff)) * bandRows_;
  CheckMemory(FaultCause::TiffBandTooLarge, {std::int64_t(width), image_.image.height, width * bandRows_ * 4 + stored});
  row_.emplace(std::size_t(width) * 3);
}

void TiffRgbaRows::NextRow() {
  const std::uint32_t y = nextRow_++;
  // The band starts with top and height 0, so row 0 already loads the first one.
  if (y >= bandTop_ + bandHeight_) ReadBand(y);
  const std::uint32_t width = image_.image.width;
  const std::uint32_t* in = band_.data() + std::size_t(y - bandTop_) * width;
  std::uint8_t* out = row_->Data();
  // libtiff's colours come with alpha multiplied in already: over white they gain what the
  // alpha leaves of the white.
  for (std::uint32_t x = 0; x < width; ++x, out += 3) {
    const std::uint32_t pixel = in[x];
    const unsigned white = 255 - TIFFGetA(pixel);
    // Red 100 under alpha 128 becomes 100 + 127 = 227. The cap matters where a colour exceeds its
    // alpha, which would otherwise wrap round.
    out[0] = std::uint8_t(std::min(255u, TIFFGetB(pixel) + white));
    out[1] = std::uint8_t(std::min(255u, TIFFGetG(pixel) + white));
    out[2] = std::uint8_t(std::min(255u, TIFFGetR(pixel) + white));
  }
}

void TiffRgbaRows::ReadBand(std::uint32_t top) {
  TIFFRGBAImage& image = image_.image;
  bandTop_ = top;
  // The last band may be shorter: with 100 rows in bands of 32, the one at 96 has 4.
  bandHeight_ = std::min(bandRows_, image.height - top);
  band_.assign(std::size_t(image.width) * bandHeight_, 0);
  image.row_offset = int(top);
  if (!TIFFRGBAImageGet(&image, band_.data(), image.width, bandHeight_) || file_->Failed())
    file_->Fail(FaultCause::TiffBadData);
}

}  // namespace talvek
