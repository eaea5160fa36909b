/*
 * Steps through stored rows of one fixed length, in file order or from a sought row.
 */
#pragma once

#include <cstdint>

#include "codecs/BmpHeader.h"
#include "picture/RowDecoder.h"

namespace talvek {

// Uncompressed rows are used straight from the read buffer.
class BmpPlainRows final : public RowDecoder {
 public:
  BmpPlainRows(const BmpHeader& header, const ByteSource& source);

  void NextRow() override;
  const std::uint8_t* Row() override { return row_; }
  bool CanSeek() const override { return true; }
  // Index 0 is the bottom row unless the picture is top-down; Row() changes only with NextRow().
  void SeekToRow(std::int32_t index) override;

 private:
  ChunkReader input_;
  std::uint64_t start_;
  std::uint64_t stride_;
  std::int32_t height_;
  const std::uint8_t* row_ = nullptr;
};

}  // namespace talvek
