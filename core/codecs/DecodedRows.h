#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bands/Rgb.h"
#include "picture/ByteSource.h"
#include "picture/PictureCodec.h"

namespace talvek {

// The greys of `depth` bits (1 to 8) as a palette, for indexed rows of grey samples.
std::vector<Rgb> GreyPalette(int depth);

// The palette of a white mask's rows (RowKind::Indexed1): a set bit is white.
std::vector<Rgb> BlackAndWhite();
inline void MarkWhite(std::uint8_t* maskRow, std::size_t x) { maskRow[x >> 3] |= std::uint8_t(0x80 >> (x & 7)); }
inline bool IsMarkedWhite(const std::uint8_t* maskRow, std::size_t x) { return maskRow[x >> 3] >> (7 - (x & 7)) & 1; }

// Whether a reader that keeps a whole picture keeps its white mask (`maskBytes`) rather than
// its colours, as `whole` asks; refuses, for `cause`, the one it keeps past the memory limit.
bool KeepsWhiteMask(const WholePicture& whole, FaultCause cause, const MemoryNeed& colours, std::uint64_t maskBytes);

// One row in a layout's bytes, with the readable bytes after it that the row formats' wide
// loops may touch.
class LayoutRow {
 public:
  explicit LayoutRow(std::size_t bytes) : bytes_(bytes + ChunkReader::kReadableAfter, 0) {}
  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The rows of an interlaced picture, which come whole only after the last pass. A row's
// memory is taken when a pass first writes to it, so that a file cut short costs only what its
// data really fills. The codec checks the whole against the memory limit first.
class InterlacedRows {
 public:
  InterlacedRows(std::int32_t height, std::size_t rowBytes);
  // Row `y`, taken (zero-filled) when first asked for.
  std::uint8_t* Row(std::int32_t y);
  // Gives back row `y`'s memory once it has been used.
  void Release(std::int32_t y);

 private:
  std::vector<std::unique_ptr<std::uint8_t[]>> rows_;
  std::size_t rowBytes_;
};

// A codec whose rows come from a decoder of type Rows, built over the picture's bytes and what
// to keep of a whole picture, which tells the picture's Width, Height, row Kind and Palette.
template <class Rows>
class LibraryCodec final : public PictureCodec {
 public:
  using Recognizer = bool (*)(std::span<const std::uint8_t> head);
  explicit LibraryCodec(Recognizer recognizes) : recognizes_(recognizes) {}

  bool Recognizes(std::span<const std::uint8_t> head) const override { return recognizes_(head); }
  DecodedPicture Open(const ByteSource& bytes, const WholePicture& whole) const override {
    auto rows = std::make_unique<Rows>(bytes, whole);
    DecodedPicture picture;
    picture.width = rows->Width();
    picture.height = rows->Height();
    picture.rowKind = rows->Kind();
    picture.palette = rows->Palette();
    picture.rows = std::move(rows);
    return picture;
  }

 private:
  Recognizer recognizes_;
};

}  // namespace talvek
