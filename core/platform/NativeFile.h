#pragma once

// The program's only calls into the operating system's file interface.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace talvek::platform {

// A file opened for reading at explicit offsets, so several threads may share it.
// Failures throw std::system_error carrying the system's error code.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& file);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  std::uint64_t Size() const { return size_; }
  // Reads up to `count` bytes at `offset`; fewer only at the end of the file.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;

  // The bytes [offset, offset + length), which must lie inside the file, mapped into memory
  // without a copy; unmapped when the last pointer goes. Null where the system will not map them.
  std::shared_ptr<const std::uint8_t> Map(std::uint64_t offset, std::size_t length) const;

  // Another program may shrink the file while it is read. Mapped pages that it no longer holds
  // then read as zeros instead of ending the process, and LostMappedBytes says so; past the new
  // end, the rest of its last page reads as zeros without any sign, which only Shrank (a call to
  // the system) tells. On Windows the file is opened without write sharing, so it cannot shrink.
  bool LostMappedBytes() const { return lostMappedBytes_->load(std::memory_order_relaxed); }
  bool Shrank() const;  // shorter now than when it was opened

 private:
  std::intptr_t handle_;
  std::uint64_t size_ = 0;
  std::shared_ptr<std::atomic<bool>> lostMappedBytes_ = std::make_shared<std::atomic<bool>>(false);
};

// Whether `a` and `b` name one file (the same device and file number), through symbolic links
// and hard links alike; false when either does not exist.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Writes all of `bytes` to the process's standard output, unchanged (no newline translation).
void WriteStandardOutput(std::string_view bytes);

}  // namespace talvek::platform
