/*
 * Serves a picture's bytes at any offset, from a file or from memory the caller owns, and hands
 * them out in small pieces. ChunkReader answers a Take from its current loan; when that does not
 * cover the piece, TakeOtherwise asks the source for a new one, and turns to a private buffer near
 * the source's end or once a loan was refused. Either path may replace the storage behind earlier
 * pieces.
 */
#include "picture/ByteSource.h"

#include <algorithm>
#include <cstring>

#include "platform/NativeFile.h"

namespace talvek {

namespace {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const override {
    return file_.ReadAt(offset, buffer, count);
  }
  Loan Lend(std::uint64_t offset, std::size_t length) const override {
    const std::size_t window = std::max(length, kLoanBytes);
    // The window is cut at the file's end: 1 MiB before it, a request for 100 bytes gets 1 MiB. An
    // offset past the end would wrap the subtraction.
    length = std::size_t(std::min<std::uint64_t>(window, file_.Size() - offset));
    std::shared_ptr<const std::uint8_t> data = file_.Map(offset, length);
    if (!data) return {};
    return {std::move(data), offset, offset + length};
  }
  bool LostLentBytes() const override { return file_.LostMappedBytes(); }
  bool Shrank() const override { return file_.LostMappedBytes() || file_.Shrank(); }

 private:
  platform::ReadOnlyFile file_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const override {
    // Keeps the subtraction below from wrapping.
    if (offset >= bytes_.size()) return 0;
    count = std::min<std::uint64_t>(count, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }
  // Ignores the range asked for and lends the whole block, so one loan serves a ChunkReader until
  // the block's last kReadableAfter bytes.
  Loan Lend(std::uint64_t, std::size_t) const override {
    // The caller owns the bytes, so the loan keeps nothing alive.
    return {std::shared_ptr<const std::uint8_t>(std::shared_ptr<void>(), bytes_.data()), 0, bytes_.size()};
  }
  bool LostLentBytes() const override { return false; }
  bool Shrank() const override { return false; }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Small enough that a chunk is still in the processor's cache when its pixels are read.
constexpr std::size_t kChunkBytes = std::size_t(1) << 18;

}  // namespace

std::unique_ptr<ByteSource> ByteSource::OpenFile(const std::filesystem::path& file) {
  return std::make_unique<FileSource>(file);
}

std::unique_ptr<ByteSource> ByteSource::InMemory(std::span<const std::uint8_t> bytes) {
  return std::make_unique<MemorySource>(bytes);
}

bool ByteSource::ReadExactAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const {
  while (count > 0) {
    const std::size_t got = ReadAt(offset, buffer, count);
    if (got == 0) return false;
    offset += got;
    buffer += got;
    count -= got;
  }
  return true;
}

// A 1000-byte range with a largestTake of 64 gives a capacity of 1000; a largestTake above
// kChunkBytes wins, so the largest piece fits. An inverted range counts as empty.
ChunkReader::ChunkReader(const ByteSource& source, std::uint64_t begin, std::uint64_t end, std::size_t largestTake)
    : source_(source),
      end_(end),
      next_(begin),
      capacity_(
          std::max(largestTake, std::size_t(std::min<std::uint64_t>(kChunkBytes, end > begin ? end - begin : 0)))) {}

void ChunkReader::Seek(std::uint64_t offset) { next_ = offset; }

const std::uint8_t* ChunkReader::TakeOtherwise(std::size_t count) {
  // A failed take leaves next_ where it was, so a shorter piece can still be taken.
  if (next_ + count > end_) return nullptr;
  // Only loans that hold the readable bytes after the piece too, inside the source.
  if (!lendingFailed_ && next_ + count + kReadableAfter <= source_.Size()) {
    loan_ = {};  // given back first, so that two windows are never held at once
    loan_ = source_.Lend(next_, count + kReadableAfter);
    // The new loan covers the piece and the bytes after it, so this Take succeeds inline.
    if (loan_.data) return Take(count);
    // One refusal is final for this reader: later pieces skip the request.
    lendingFailed_ = true;
  }
  return TakeFromBuffer(count);
}

// The source's last bytes, or a source that lends nothing.
const std::uint8_t* ChunkReader::TakeFromBuffer(std::size_t count) {
  if (buffer_.empty()) buffer_.assign(capacity_ + kReadableAfter, 0);
  // Refills from next_, not from the buffer's end: with 1000 bytes held from offset 0, taking 20
  // at 990 reads the last ten again, so that the piece is contiguous.
  if (next_ < bufferStart_ || next_ + count > bufferStart_ + filled_) {
    bufferStart_ = next_;
    filled_ = 0;
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(capacity_, end_ - next_));
    while (filled_ < wanted) {
      const std::size_t got = source_.ReadAt(bufferStart_ + filled_, buffer_.data() + filled_, wanted - filled_);
      if (got == 0) break;
      filled_ += got;
    }
    if (count > filled_) return nullptr;
  }
  const std::uint8_t* bytes = buffer_.data() + (next_ - bufferStart_);
  next_ += count;
  return bytes;
}

}  // namespace talvek
