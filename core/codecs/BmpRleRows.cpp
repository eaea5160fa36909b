#include "codecs/BmpRleRows.h"

#include <algorithm>
#include <stdexcept>

#include "picture/FaultCause.h"
#include "simd/VectorUnit.h"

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

BmpRleRows::BmpRleRows(const BmpHeader& header, const ByteSource& source)
    : input_(source, header.pixelOffset, header.pixelEnd, kLargestLiteral),
      encoding_(header.encoding),
      width_(std::size_t(header.width)),
      pixelBytes_(header.encoding == PixelEncoding::Rle24 ? 3 : 1),
      rowsLeft_(header.height),
      row_(width_ * pixelBytes_ + ChunkReader::kReadableAfter) {}

void BmpRleRows::SeekToRow(std::int32_t) { throw std::logic_error("RLE rows cannot be read out of order"); }

void BmpRleRows::NextRow() {
  if (rowsLeft_ == 0) throw std::logic_error("every row has been read");
  --rowsLeft_;
  spans_.clear();
  expanded_ = false;
  if (blankRowsAhead_ > 0) {
    --blankRowsAhead_;
  } else if (!ended_) {
    DecodeRow();
  }
  current_ = {spans_, row_.data(), std::int32_t(width_)};
}

const std::uint8_t* BmpRleRows::Row() {
  if (!expanded_) {
    std::size_t x = 0;
    for (const RleSpan& span : spans_) {
      Fill(x, std::size_t(span.x) - x, nullptr);
      if (!span.literal) Fill(std::size_t(span.x), std::size_t(span.count), &span);
      x = std::size_t(span.x + span.count);
    }
    Fill(x, width_ - x, nullptr);
    expanded_ = true;
  }
  return row_.data();
}

// Pixels [x, x + count) of the row: a run's, or zeros without one.
void BmpRleRows::Fill(std::size_t x, std::size_t count, const RleSpan* run) {
  std::uint8_t* out = row_.data() + x * pixelBytes_;
  if (run == nullptr) {
    std::fill_n(out, count * pixelBytes_, 0);
  } else if (encoding_ == PixelEncoding::Rle24) {
    for (std::size_t i = 0; i < count; ++i, out += 3) std::copy_n(run->pixel.begin(), 3, out);
  } else if (run->pixel[0] == run->pixel[1]) {
    std::fill_n(out, count, run->pixel[0]);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = run->pixel[i % 2];
  }
}

std::uint8_t BmpRleRows::Byte() {
  const int byte = input_.NextByte();
  if (byte < 0) Refuse(FaultCause::RleCut);
  return std::uint8_t(byte);
}

void BmpRleRows::DecodeRow() {
  for (;;) {
    // Every code is at least two bytes: take them at once.
    const std::uint8_t* code = input_.Take(2);
    if (code == nullptr) return DecodeLastByte();
    if (code[0] > 0) {
      Run(code[0], code[1]);
      continue;
    }
    if (code[1] == kEndOfLine) {
      x_ = 0;
      return;
    }
    if (code[1] == kEndOfBitmap) {
      ended_ = true;
      return;
    }
    if (code[1] == kDelta) {  // the pixels passed over stay blank
      const std::uint8_t* move = input_.Take(2);
      if (move == nullptr) Refuse(FaultCause::RleCut);
      const std::size_t right = move[0];
      const std::int32_t down = move[1];
      if (x_ + right > width_) Refuse(FaultCause::RleDeltaPastRow);
      if (down > rowsLeft_) Refuse(FaultCause::RleDeltaPastPicture);
      x_ += right;
      if (down > 0) {
        blankRowsAhead_ = down - 1;
        return;
      }
      continue;
    }
    Literal(code[1]);
  }
}

// Fewer than two bytes left, where a code should begin.
void BmpRleRows::DecodeLastByte() {
  const int first = input_.NextByte();
  // Some writers drop the final end-of-bitmap code after a complete last row.
  if (first < 0 && rowsLeft_ == 0 && x_ == width_) return;
  if (first > 0 && x_ + std::size_t(first) > width_) Refuse(FaultCause::RleRowTooLong);
  Refuse(FaultCause::RleCut);
}

// A run of `count` pixels whose stored value begins with `value`.
TALVEK_ALWAYS_INLINE void BmpRleRows::Run(std::size_t count, std::uint8_t value) {
  if (x_ + count > width_) Refuse(FaultCause::RleRowTooLong);
  RleSpan& run = spans_.emplace_back();
  run.x = std::int32_t(x_);
  run.count = std::int32_t(count);
  if (encoding_ == PixelEncoding::Rle24) {
    run.pixel[0] = value;
    run.pixel[1] = Byte();
    run.pixel[2] = Byte();
  } else if (encoding_ == PixelEncoding::Rle8) {
    run.pixel[0] = run.pixel[1] = value;
  } else {
    run.pixel[0] = value >> 4;
    run.pixel[1] = count == 1 ? value >> 4 : value & 15;
  }
  x_ += count;
}

void BmpRleRows::Literal(std::size_t count) {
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
  spans_.push_back({std::int32_t(x_), std::int32_t(count), true});
  x_ += count;
}

}  // namespace talvek
