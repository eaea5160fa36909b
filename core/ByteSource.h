#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace talvek {

// The bytes of a picture: a file on disk or a block of memory, read at offsets.
class ByteSource {
 public:
  // Throws std::system_error when the file cannot be opened.
  static std::unique_ptr<ByteSource> OpenFile(const std::filesystem::path& file);
  // The bytes must outlive the source.
  static std::unique_ptr<ByteSource> InMemory(std::span<const std::uint8_t> bytes);

  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads up to `count` bytes at `offset`; fewer only at the end.
  virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const = 0;

  // Reads exactly `count` bytes, or returns false when the source ends first.
  bool ReadExactAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const;
};

// Forward reading of the range [begin, end) of a source through one large buffer,
// so the file is read in big chunks however small the pieces taken from it.
class ChunkReader {
 public:
  static constexpr std::size_t kReadableAfter = 8;

  // `largestTake` is the most Take will ever be asked for at once.
  ChunkReader(const ByteSource& source, std::uint64_t begin, std::uint64_t end, std::size_t largestTake);

  void Seek(std::uint64_t offset);

  // The next `count` bytes, valid until the next call; nullptr when the range ends first.
  // At least kReadableAfter more bytes may be read past them (whatever they hold), so that
  // word-at-a-time loops need no special last step.
  const std::uint8_t* Take(std::size_t count) {
    if (filled_ - pos_ < count && !Refill(count)) return nullptr;
    const std::uint8_t* bytes = buffer_.data() + pos_;
    pos_ += count;
    return bytes;
  }

  // The next byte, or -1 at the end of the range.
  int NextByte() {
    if (pos_ == filled_ && !Refill(1)) return -1;
    return buffer_[pos_++];
  }

 private:
  bool Refill(std::size_t count);

  const ByteSource& source_;
  std::uint64_t end_;
  std::uint64_t bufferStart_;         // file offset of buffer_[0]
  std::size_t capacity_;              // bytes of buffer_ that hold file data
  std::vector<std::uint8_t> buffer_;  // capacity_ + kReadableAfter
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace talvek
