#include "codecs/BmpPlainRows.h"

#include <stdexcept>

#include "picture/FaultCause.h"

namespace talvek {

BmpPlainRows::BmpPlainRows(const BmpHeader& header, const ByteSource& source)
    : input_(source, header.pixelOffset, header.pixelEnd, std::size_t(header.stride)),
      start_(header.pixelOffset),
      stride_(header.stride),
      height_(header.height) {}

void BmpPlainRows::NextRow() {
  row_ = input_.Take(std::size_t(stride_));
  // The size was checked up front; a file that shrinks while being read still stops here.
  if (row_ == nullptr) Refuse(FaultCause::PixelsCutShort);
}

void BmpPlainRows::SeekToRow(std::int32_t index) {
  if (index < 0 || index > height_) throw std::out_of_range("stored row index out of range");
  input_.Seek(start_ + std::uint64_t(index) * stride_);
}

}  // namespace talvek
