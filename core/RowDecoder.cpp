#include "RowDecoder.h"

#include <stdexcept>

#include "FaultCause.h"
#include "RleRows.h"

namespace talvek {

namespace {

// Uncompressed rows are used straight from the read buffer.
class PlainRows final : public RowDecoder {
 public:
  PlainRows(const BmpHeader& header, const ByteSource& source)
      : input_(source, header.pixelOffset, header.pixelEnd, std::size_t(header.stride)),
        start_(header.pixelOffset),
        stride_(header.stride),
        height_(header.height) {}

  void NextRow() override {
    row_ = input_.Take(std::size_t(stride_));
    // The size was checked up front; a file that shrinks while being read still stops here.
    if (row_ == nullptr) Refuse(FaultCause::PixelsCutShort);
  }

  const std::uint8_t* Row() override { return row_; }

  bool CanSeek() const override { return true; }

  void SeekToRow(std::int32_t index) override {
    if (index < 0 || index > height_) throw std::out_of_range("stored row index out of range");
    input_.Seek(start_ + std::uint64_t(index) * stride_);
  }

 private:
  ChunkReader input_;
  std::uint64_t start_;
  std::uint64_t stride_;
  std::int32_t height_;
  const std::uint8_t* row_ = nullptr;
};

}  // namespace

std::unique_ptr<RowDecoder> MakeRowDecoder(const BmpHeader& header, const ByteSource& source) {
  if (header.encoding == PixelEncoding::Plain) return std::make_unique<PlainRows>(header, source);
  return std::make_unique<RleRows>(header, source);
}

}  // namespace talvek
