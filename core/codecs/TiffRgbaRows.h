#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "codecs/DecodedRows.h"
#include "codecs/TiffFile.h"
#include "picture/RowDecoder.h"

namespace talvek {

// The layouts the sample reader leaves to libtiff's RGBA reader (YCbCr, CMYK, Lab, other
// orientations...), read a band of rows (a strip's or a row of tiles) at a time, as Bgr24.
class TiffRgbaRows final : public RowDecoder {
 public:
  // Throws ReaderFault when libtiff's RGBA reader does not read the layout, or its band would
  // take more than the memory limit.
  explicit TiffRgbaRows(std::unique_ptr<TiffFile> file);

  std::int32_t Width() const { return std::int32_t(image_.image.width); }
  std::int32_t Height() const { return std::int32_t(image_.image.height); }

  void NextRow() override;
  const std::uint8_t* Row() override { return row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  // libtiff's state for the RGBA reader, given back however the reader ends, its constructor's
  // throw included.
  struct Image {
    TIFFRGBAImage image{};
    bool begun = false;
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() {
      if (begun) TIFFRGBAImageEnd(&image);
    }
  };

  void ReadBand(std::uint32_t top);

  std::unique_ptr<TiffFile> file_;
  Image image_;  // after the file, so that it ends first
  std::uint32_t bandRows_ = 1;
  std::uint32_t bandTop_ = 0, bandHeight_ = 0;
  std::vector<std::uint32_t> band_;
  std::optional<LayoutRow> row_;
  std::uint32_t nextRow_ = 0;
};

}  // namespace talvek
