#include "codecs/DecodedRows.h"

#include <algorithm>

#include "picture/FaultCause.h"
#include "picture/PictureLimits.h"

namespace talvek {

std::vector<Rgb> GreyPalette(int depth) {
  std::vector<Rgb> palette(std::size_t(1) << depth);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint8_t grey = ScaleChannel(i, depth);
    palette[i] = {grey, grey, grey};
  }
  return palette;
}

std::vector<Rgb> BlackAndWhite() { return {{0, 0, 0}, {255, 255, 255}}; }

bool KeepsWhiteMask(const WholePicture& whole, FaultCause cause, const MemoryNeed& colours, std::uint64_t maskBytes) {
  using enum WholePicture::Keep;
  if (whole.keep == Colours || (whole.keep == WhiteMaskPastTheLimit && colours.bytes <= kPictureMemoryLimit)) {
    CheckMemory(cause, colours);
    return false;
  }
  CheckMemory(cause, {colours.width, colours.height, maskBytes});
  return true;
}

InterlacedRows::InterlacedRows(std::int32_t height, std::size_t rowBytes)
    : rows_(std::size_t(height)), rowBytes_(rowBytes) {}

std::uint8_t* InterlacedRows::Row(std::int32_t y) {
  std::unique_ptr<std::uint8_t[]>& row = rows_.at(std::size_t(y));
  if (!row) row = std::make_unique<std::uint8_t[]>(rowBytes_ + ChunkReader::kReadableAfter);
  return row.get();
}

void InterlacedRows::Release(std::int32_t y) { rows_.at(std::size_t(y)).reset(); }

}  // namespace talvek
