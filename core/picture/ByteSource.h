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

  // Bytes the source lends in place, without a copy: [begin, end) of the source at `data`.
  struct Loan {
    std::shared_ptr<const std::uint8_t> data;  // null when nothing is lent
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
  };
  // At least [offset, offset + length), which lies inside the source, where the source can lend it.
  // A file lends windows of kLoanBytes where the length is smaller.
  virtual Loan Lend(std::uint64_t offset, std::size_t length) const = 0;
  // Large enough that mapping costs little next to the copy a read makes, small enough
  // that the pages held at once stay few.
  static constexpr std::size_t kLoanBytes = std::size_t(4) << 20;

  // Whether bytes already lent were lost because the file shrank: they read as zeros since.
  virtual bool LostLentBytes() const = 0;
  // Whether the source is shorter now than when it was opened, a call to the system for a file.
  // Past a file's new end, the rest of its last page reads as zeros without any other sign.
  virtual bool Shrank() const = 0;
};

// Forward reading of the range [begin, end) of a source in big pieces, however small the
// pieces taken from it: in place where the source lends its bytes (a mapped window of a
// file, bytes already in memory), else through one buffer.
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
    if (next_ >= loan_.begin && next_ + count + kReadableAfter <= loan_.end && next_ + count <= end_) {
      const std::uint8_t* bytes = loan_.data.get() + (next_ - loan_.begin);
      next_ += count;
      return bytes;
    }
    return TakeOtherwise(count);
  }

  // The next byte, or -1 at the end of the range.
  int NextByte() {
    const std::uint8_t* byte = Take(1);
    return byte == nullptr ? -1 : *byte;
  }

 private:
  const std::uint8_t* TakeOtherwise(std::size_t count);
  const std::uint8_t* TakeFromBuffer(std::size_t count);

  const ByteSource& source_;
  std::uint64_t end_;
  std::uint64_t next_;  // source offset of the next byte to take
  ByteSource::Loan loan_;
  bool lendingFailed_ = false;
  std::size_t capacity_;              // bytes of buffer_ that hold source data
  std::vector<std::uint8_t> buffer_;  // capacity_ + kReadableAfter, made only when needed
  std::uint64_t bufferStart_ = 0;     // source offset of buffer_[0]
  std::size_t filled_ = 0;
};

}  // namespace talvek
