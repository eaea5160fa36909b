#pragma once

#include <cstdint>

#include "picture/ByteSource.h"
#include "picture/RleSpans.h"

namespace talvek {

// Hands out the stored rows of a picture one at a time, decoded to one of the row formats' layouts.
class RowDecoder {
 public:
  virtual ~RowDecoder() = default;
  // Moves to the next stored row. Throws ReaderFault on bad pixel data.
  virtual void NextRow() = 0;
  // The current row, valid until the next NextRow and followed by at least
  // ChunkReader::kReadableAfter readable bytes.
  virtual const std::uint8_t* Row() = 0;
  // The current row as spans, where the encoding gives them (RLE); else null.
  virtual const RleRow* Spans() const { return nullptr; }
  virtual bool CanSeek() const = 0;
  // Only where CanSeek: the next NextRow gives stored row `index`.
  virtual void SeekToRow(std::int32_t index) = 0;
};

}  // namespace talvek
