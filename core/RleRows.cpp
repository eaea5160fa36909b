#include "RleRows.h"

#include <algorithm>
#include <stdexcept>

#include "FaultCause.h"

namespace talvek {

namespace {

constexpr std::size_t kLargestLiteral = 255 * 3 + 1;

// A zero count starts an escape; the byte after it says which. Codes from 3 up are literals.
enum Escape : std::uint8_t {
  kEndOfLine = 0,
  kEndOfBitmap = 1,
  kDelta = 2,  // move right and down by the next two bytes
};

}  // namespace

RleRows::RleRows(const BmpHeader& header, const ByteSource& source)
    : input_(source, header.pixelOffset, header.pixelEnd, kLargestLiteral),
      encoding_(header.encoding),
      width_(std::size_t(header.width)),
      pixelBytes_(header.encoding == PixelEncoding::Rle24 ? 3 : 1),
      rowsLeft_(header.height),
      row_(width_ * pixelBytes_ + ChunkReader::kReadableAfter) {}

void RleRows::SeekToRow(std::int32_t) { throw std::logic_error("RLE rows cannot be read out of order"); }

const std::uint8_t* RleRows::NextRow() {
  std::fill(row_.begin(), row_.end(), 0);
  if (rowsLeft_ == 0) throw std::logic_error("every row has been read");
  --rowsLeft_;
  if (ended_) return row_.data();
  if (blankRowsAhead_ > 0) {
    --blankRowsAhead_;
    return row_.data();
  }
  DecodeRow();
  return row_.data();
}

std::uint8_t RleRows::Byte() {
  const int byte = input_.NextByte();
  if (byte < 0) Refuse(FaultCause::RleCut);
  return std::uint8_t(byte);
}

void RleRows::DecodeRow() {
  for (;;) {
    const int first = input_.NextByte();
    if (first < 0) {
      // Some writers drop the final end-of-bitmap code after a complete last row.
      if (rowsLeft_ == 0 && x_ == width_) return;
      Refuse(FaultCause::RleCut);
    }
    if (first > 0) {
      Run(std::size_t(first));
      continue;
    }
    const std::uint8_t code = Byte();
    if (code == kEndOfLine) {
      x_ = 0;
      return;
    }
    if (code == kEndOfBitmap) {
      ended_ = true;
      return;
    }
    if (code == kDelta) {  // the pixels passed over stay blank
      const std::size_t right = Byte();
      const std::int32_t down = Byte();
      if (x_ + right > width_) Refuse(FaultCause::RleDeltaPastRow);
      if (down > rowsLeft_) Refuse(FaultCause::RleDeltaPastPicture);
      x_ += right;
      if (down > 0) {
        blankRowsAhead_ = down - 1;
        return;
      }
      continue;
    }
    Literal(code);
  }
}

void RleRows::Run(std::size_t count) {
  if (x_ + count > width_) Refuse(FaultCause::RleRowTooLong);
  std::uint8_t* out = row_.data() + x_ * pixelBytes_;
  if (encoding_ == PixelEncoding::Rle24) {
    const std::uint8_t blue = Byte(), green = Byte(), red = Byte();
    for (std::size_t i = 0; i < count; ++i, out += 3) {
      out[0] = blue;
      out[1] = green;
      out[2] = red;
    }
  } else if (encoding_ == PixelEncoding::Rle8) {
    std::fill_n(out, count, Byte());
  } else {
    const std::uint8_t pair = Byte();
    for (std::size_t i = 0; i < count; ++i) out[i] = i % 2 == 0 ? pair >> 4 : pair & 15;
  }
  x_ += count;
}

void RleRows::Literal(std::size_t count) {
  if (x_ + count > width_) Refuse(FaultCause::RleRowTooLong);
  const std::size_t bytes = encoding_ == PixelEncoding::Rle4 ? (count + 1) / 2 : count * pixelBytes_;
  const std::uint8_t* in = input_.Take(bytes + bytes % 2);  // literals keep 16-bit alignment
  if (in == nullptr) Refuse(FaultCause::RleCut);
  std::uint8_t* out = row_.data() + x_ * pixelBytes_;
  if (encoding_ == PixelEncoding::Rle4) {
    for (std::size_t i = 0; i < count; ++i) out[i] = i % 2 == 0 ? in[i / 2] >> 4 : in[i / 2] & 15;
  } else {
    std::copy_n(in, bytes, out);
  }
  x_ += count;
}

}  // namespace talvek
