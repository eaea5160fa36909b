#pragma once

#include <cstdint>
#include <vector>

#include "RowDecoder.h"

namespace talvek {

// RLE4, RLE8 and OS/2 RLE24, decoded one row at a time: RLE4 and RLE8 to one index byte per
// pixel, RLE24 to blue-green-red. Pixels the stream skips (deltas, early end of line or of
// the bitmap) hold zero. Every code must stay inside the picture, and each one consumes
// file bytes, so a crafted stream cannot loop for longer than the file is long.
class RleRows final : public RowDecoder {
 public:
  RleRows(const BmpHeader& header, const ByteSource& source);

  const std::uint8_t* NextRow() override;
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override;

 private:
  void DecodeRow();
  std::uint8_t Byte();
  void Run(std::size_t count);
  void Literal(std::size_t count);

  ChunkReader input_;
  PixelEncoding encoding_;
  std::size_t width_;
  std::size_t pixelBytes_;
  std::int32_t rowsLeft_;
  std::vector<std::uint8_t> row_;
  std::size_t x_ = 0;                // next pixel of the row being decoded
  std::int32_t blankRowsAhead_ = 0;  // rows a delta jumped over, still to hand out
  bool ended_ = false;               // end of bitmap seen: the remaining rows are blank
};

}  // namespace talvek
