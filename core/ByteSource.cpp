#include "ByteSource.h"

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

 private:
  platform::ReadOnlyFile file_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const override {
    if (offset >= bytes_.size()) return 0;
    count = std::min<std::uint64_t>(count, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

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

ChunkReader::ChunkReader(const ByteSource& source, std::uint64_t begin, std::uint64_t end, std::size_t largestTake)
    : source_(source),
      end_(end),
      bufferStart_(begin),
      capacity_(
          std::max(largestTake, std::size_t(std::min<std::uint64_t>(kChunkBytes, end > begin ? end - begin : 0)))),
      buffer_(capacity_ + kReadableAfter, 0) {}

void ChunkReader::Seek(std::uint64_t offset) {
  if (offset >= bufferStart_ && offset <= bufferStart_ + filled_) {
    pos_ = std::size_t(offset - bufferStart_);
    return;
  }
  bufferStart_ = offset;
  pos_ = filled_ = 0;
}

bool ChunkReader::Refill(std::size_t count) {
  const std::size_t kept = filled_ - pos_;
  std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
  bufferStart_ += pos_;
  pos_ = 0;
  filled_ = kept;
  const std::uint64_t next = bufferStart_ + filled_;
  std::size_t wanted = next >= end_ ? 0 : std::size_t(std::min<std::uint64_t>(capacity_ - filled_, end_ - next));
  while (wanted > 0) {
    const std::size_t got = source_.ReadAt(bufferStart_ + filled_, buffer_.data() + filled_, wanted);
    if (got == 0) break;
    filled_ += got;
    wanted -= got;
  }
  return filled_ >= count;
}

}  // namespace talvek
