#include "platform/NativeFile.h"

#include <algorithm>

#include "platform/WriteHandle.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/MapGuard.h"
#endif

namespace talvek::platform {

namespace fs = std::filesystem;

ReadOnlyFile::ReadOnlyFile(const fs::path& file) {
#ifdef _WIN32
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
    CloseHandle(handle);
    ThrowCondition(std::errc::no_such_device);
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  size_ = std::uint64_t(size.QuadPart);
#else
  // Non-blocking, so that opening a pipe by mistake cannot hang; only regular files are read.
  int fd;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowLastError();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int code = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    ThrowSystemError(code);
  }
  handle_ = fd;
  size_ = std::uint64_t(info.st_size);
#endif
}

ReadOnlyFile::~ReadOnlyFile() {
#ifdef _WIN32
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
#else
  ::close(int(handle_));
#endif
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count && offset + done < size_) {
#ifdef _WIN32
    OVERLAPPED where{};
    const std::uint64_t at = offset + done;
    where.Offset = DWORD(at);
    where.OffsetHigh = DWORD(at >> 32);
    DWORD got = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(count - done, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out + done, chunk, &got, &where) &&
        GetLastError() != ERROR_HANDLE_EOF)
      ThrowLastError();
#else
    const ssize_t got = ::pread(int(handle_), out + done, count - done, off_t(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
#endif
    if (got == 0) break;
    done += std::size_t(got);
  }
  return done;
}

bool ReadOnlyFile::Shrank() const {
#ifdef _WIN32
  return false;  // opened without write sharing: no one can shrink it meanwhile
#else
  struct stat info {};
  return ::fstat(int(handle_), &info) == 0 && std::uint64_t(info.st_size) < size_;
#endif
}

std::shared_ptr<const std::uint8_t> ReadOnlyFile::Map(std::uint64_t offset, std::size_t length) const {
  if (length == 0 || offset > size_ || length > size_ - offset) return nullptr;
#ifdef _WIN32
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::uint64_t start = offset - offset % system.dwAllocationGranularity;
  const std::size_t mappedLength = std::size_t(offset - start) + length;
  HANDLE mapping = CreateFileMappingW(reinterpret_cast<HANDLE>(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return nullptr;
  void* base = MapViewOfFile(mapping, FILE_MAP_READ, DWORD(start >> 32), DWORD(start), mappedLength);
  CloseHandle(mapping);  // the view keeps the mapping alive
  if (base == nullptr) return nullptr;
  std::shared_ptr<const std::uint8_t> view(static_cast<const std::uint8_t*>(base),
                                           [](const std::uint8_t* p) { UnmapViewOfFile(p); });
#else
  static const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = offset - offset % page;
  const std::size_t mappedLength = std::size_t(offset - start) + length;
  // Not MAP_POPULATE: it maps every page under the process's lock of its mappings, so that
  // threads mapping windows of their own take turns; faults on first reading map the pages
  // a few dozen at a time and let them run side by side.
  void* base = ::mmap(nullptr, mappedLength, PROT_READ, MAP_PRIVATE, int(handle_), off_t(start));
  if (base == MAP_FAILED) return nullptr;
  if (!GuardMappedWindow(base, mappedLength, lostMappedBytes_.get())) {
    ::munmap(base, mappedLength);
    return nullptr;
  }
  // The flag stays alive as long as the window that may set it.
  std::shared_ptr<const std::uint8_t> view(static_cast<const std::uint8_t*>(base),
                                           [mappedLength, lost = lostMappedBytes_](const std::uint8_t* p) {
                                             ReleaseMappedWindow(p);
                                             ::munmap(const_cast<std::uint8_t*>(p), mappedLength);
                                           });
#endif
  return {view, view.get() + (offset - start)};
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;  // a file that cannot be looked at is told when it is opened
  return fs::equivalent(a, b, error);
}

void WriteStandardOutput(std::string_view bytes) {
#ifdef _WIN32
  WriteAllTo(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
#else
  WriteAllTo(STDOUT_FILENO, bytes);
#endif
}

}  // namespace talvek::platform
