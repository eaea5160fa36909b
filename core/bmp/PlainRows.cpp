#include "bmp/PlainRows.h"

#include <stdexcept>

#include "bmp/FaultCause.h"

namespace talvek {

PlainRows::PlainRows(const BmpHeader& header, const ByteSource& source)
    : input_(source, header.pixelOffset, header.pixelEnd, std::size_t(header.stride)),
      start_(header.pixelOffset),
      stride_(header.stride),
      height_(header.height) {}

void PlainRows::NextRow() {
  row_ = input_.Take(std::size_t(stride_));
  // The size was checked up front; a file that shrinks while being read still stops here.
  if (row_ == nullptr) Refuse(FaultCause::PixelsCutShort);
}

void PlainRows::SeekToRow(std::int32_t index) {
  if (index < 0 || index > height_) throw std::out_of_range("stored row index out of range");
  input_.Seek(start_ + std::uint64_t(index) * stride_);
}

}  // namespace talvek
