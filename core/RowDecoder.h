#pragma once

#include <cstdint>
#include <memory>

#include "BmpHeader.h"
#include "ByteSource.h"

namespace talvek {

// Hands out the stored rows of a picture one at a time, decoded to the header's row layout.
class RowDecoder {
 public:
  virtual ~RowDecoder() = default;
  // The next stored row, valid until the next call and followed by at least
  // ChunkReader::kReadableAfter readable bytes. Throws BmpFault on bad pixel data.
  virtual const std::uint8_t* NextRow() = 0;
  virtual bool CanSeek() const = 0;
  // Only where CanSeek: the next NextRow gives stored row `index`.
  virtual void SeekToRow(std::int32_t index) = 0;
};

std::unique_ptr<RowDecoder> MakeRowDecoder(const BmpHeader& header, const ByteSource& source);

}  // namespace talvek
