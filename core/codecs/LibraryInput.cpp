#include "codecs/LibraryInput.h"

#include <algorithm>
#include <cstring>

namespace talvek {

LibraryInput::LibraryInput(const ByteSource& bytes) : reader_(bytes, 0, bytes.Size(), kPiece), size_(bytes.Size()) {}

const std::uint8_t* LibraryInput::Next(std::size_t count, std::size_t& got) noexcept {
  got = 0;
  if (failure_) return nullptr;
  const std::size_t piece = std::size_t(std::min<std::uint64_t>({count, kPiece, size_ - offset_}));
  if (piece == 0) {
    ranOut_ = count > 0;
    return nullptr;
  }
  try {
    const std::uint8_t* bytes = reader_.Take(piece);
    if (bytes == nullptr) return nullptr;  // the file shrank
    offset_ += piece;
    got = piece;
    return bytes;
  } catch (...) {
    failure_ = std::current_exception();
    return nullptr;
  }
}

bool LibraryInput::ReadExact(std::uint8_t* out, std::size_t count) noexcept {
  while (count > 0) {
    std::size_t got = 0;
    const std::uint8_t* bytes = Next(count, got);
    if (got == 0) return false;
    std::memcpy(out, bytes, got);
    out += got;
    count -= got;
  }
  return true;
}

void LibraryInput::Seek(std::uint64_t offset) noexcept {
  offset_ = std::min(offset, size_);
  try {
    reader_.Seek(offset_);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void LibraryInput::Rethrow() const {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace talvek
