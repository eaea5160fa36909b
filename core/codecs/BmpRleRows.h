#pragma once

#include <cstdint>
#include <vector>

#include "codecs/BmpHeader.h"
#include "picture/RowDecoder.h"

namespace talvek {

// RLE4, RLE8 and OS/2 RLE24, decoded one row at a time into spans, and on request into a
// row of one index byte per pixel (RLE4, RLE8) or of blue-green-red (RLE24). Pixels the
// stream skips (deltas, early end of line or of the bitmap) hold zero. Every code must stay
// inside the picture, and each one consumes file bytes, so a crafted stream cannot loop for
// longer than the file is long.
class BmpRleRows final : public RowDecoder {
 public:
  BmpRleRows(const BmpHeader& header, const ByteSource& source);

  void NextRow() override;
  // Writes the runs and the skipped pixels into the row first.
  const std::uint8_t* Row() override;
  const RleRow* Spans() const override { return &current_; }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override;

 private:
  void DecodeRow();
  std::uint8_t Byte();
  void DecodeLastByte();
  void Run(std::size_t count, std::uint8_t value);
  void Literal(std::size_t count);
  void Fill(std::size_t x, std::size_t count, const RleSpan* run);

  ChunkReader input_;
  PixelEncoding encoding_;
  std::size_t width_;
  std::size_t pixelBytes_;
  std::int32_t rowsLeft_;
  std::vector<std::uint8_t> row_;  // the literals' pixels; the rest once expanded
  std::vector<RleSpan> spans_;
  RleRow current_;
  bool expanded_ = false;
  std::size_t x_ = 0;                // next pixel of the row being decoded
  std::int32_t blankRowsAhead_ = 0;  // rows a delta jumped over, still to hand out
  bool ended_ = false;               // end of bitmap seen: the remaining rows are blank
};

}  // namespace talvek
