#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "picture/ByteSource.h"

namespace talvek {

// A picture's bytes read from the start, for a decoding library's read callback. The callback
// must not throw through the library's C code: a failure of the system is kept, the read
// reports the end, and Rethrow throws it again once the library call has returned.
class LibraryInput {
 public:
  static constexpr std::size_t kPiece = std::size_t(64) << 10;

  explicit LibraryInput(const ByteSource& bytes);

  // Up to `count` bytes, valid until the next call; `got` receives how many (0 at the end or
  // after a failure).
  const std::uint8_t* Next(std::size_t count, std::size_t& got) noexcept;
  // Copies exactly `count` bytes, or returns false when the bytes end first.
  bool ReadExact(std::uint8_t* out, std::size_t count) noexcept;
  // Moves to `offset` (at most the size), for libraries that seek.
  void Seek(std::uint64_t offset) noexcept;

  std::uint64_t Offset() const { return offset_; }
  // Whether a read wanted bytes past the end: the file is cut short, whatever the library
  // makes of it.
  bool RanOut() const { return ranOut_; }
  std::uint64_t Size() const { return size_; }

  // Throws what a read met, if anything.
  void Rethrow() const;

 private:
  ChunkReader reader_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  std::exception_ptr failure_;
  bool ranOut_ = false;
};

}  // namespace talvek
