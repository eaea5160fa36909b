#include "platform/NativeFile.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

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

namespace {

[[noreturn]] void ThrowSystemError(int code) {
#ifdef _WIN32
  throw std::system_error(code, std::system_category());
#else
  throw std::system_error(code, std::generic_category());
#endif
}

[[noreturn]] void ThrowLastError() {
#ifdef _WIN32
  ThrowSystemError(int(GetLastError()));
#else
  ThrowSystemError(errno);
#endif
}

[[noreturn]] void ThrowCondition(std::errc condition) { throw std::system_error(std::make_error_code(condition)); }

#ifdef _WIN32
using NativeHandle = HANDLE;
const NativeHandle kNoHandle = INVALID_HANDLE_VALUE;
#else
using NativeHandle = int;
constexpr NativeHandle kNoHandle = -1;
#endif

void WriteAllTo(NativeHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
#ifdef _WIN32
    DWORD written = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) ThrowLastError();
#else
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
#endif
    if (written == 0) ThrowCondition(std::errc::no_space_on_device);
    bytes.remove_prefix(std::size_t(written));
  }
}

// A file opened for writing; closed (errors ignored) if still open when it goes away.
class WriteHandle {
 public:
  enum class Mode { CreateNew, ExistingInPlace };

  WriteHandle(const fs::path& file, Mode mode) {
#ifdef _WIN32
    handle_ = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr,
                          mode == Mode::CreateNew ? CREATE_NEW : TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    const int flags = O_WRONLY | O_CLOEXEC | (mode == Mode::CreateNew ? O_CREAT | O_EXCL : O_TRUNC);
    do {
      handle_ = ::open(file.c_str(), flags, 0666);
    } while (handle_ == kNoHandle && errno == EINTR);
#endif
    if (handle_ == kNoHandle) ThrowLastError();
  }

  ~WriteHandle() {
    if (handle_ != kNoHandle) CloseIgnoringErrors();
  }
  WriteHandle(const WriteHandle&) = delete;
  WriteHandle& operator=(const WriteHandle&) = delete;

  void WriteAll(std::string_view bytes) { WriteAllTo(handle_, bytes); }

  // Pushes the data to the disk, so that a rename never installs a file whose bytes are lost on a crash.
  void Flush() {
#ifdef _WIN32
    if (!FlushFileBuffers(handle_)) ThrowLastError();
#else
    if (::fsync(handle_) != 0) ThrowLastError();
#endif
  }

  void CopyPermissionsOf(const fs::path& original) {
#ifdef _WIN32
    (void)original;  // a new file on Windows inherits the folder's access rules
#else
    struct stat info {};
    if (::stat(original.c_str(), &info) == 0) ::fchmod(handle_, info.st_mode & 07777);
#endif
  }

  void Close() {
#ifdef _WIN32
    const bool closed = CloseHandle(handle_);
#else
    const bool closed = ::close(handle_) == 0;
#endif
    handle_ = kNoHandle;
    if (!closed) ThrowLastError();
  }

 private:
  void CloseIgnoringErrors() noexcept {
    try {
      Close();
    } catch (const std::system_error&) {
    }
  }

  NativeHandle handle_ = kNoHandle;
};

void RenameOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) ThrowLastError();
#else
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowLastError();
#endif
}

// Follows symbolic links to the file a save really changes; a dangling link gives its missing target.
fs::path FollowLinks(fs::path file) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::is_symlink(status)) return file;
    const fs::path link = fs::read_symlink(file);
    file = link.is_absolute() ? link : file.parent_path() / link;
  }
  ThrowCondition(std::errc::too_many_symbolic_link_levels);
}

fs::path TemporaryNameBeside(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // Hidden and in the same folder, so the final rename never crosses file systems; a fixed
  // short name, so that a target whose name is at the length limit can still be saved.
  return target.parent_path() / (".talvek-save-" + std::to_string(random() % 1000000000) + ".tmp");
}

void WriteViaTemporary(const fs::path& target, bool replacing, std::string_view bytes) {
  for (;;) {
    const fs::path temporary = TemporaryNameBeside(target);
    std::optional<WriteHandle> file;
    try {
      file.emplace(temporary, WriteHandle::Mode::CreateNew);
    } catch (const std::system_error& error) {
      if (error.code() == std::errc::file_exists) continue;
      throw;
    }
    try {
      if (replacing) file->CopyPermissionsOf(target);
      file->WriteAll(bytes);
      file->Flush();
      file->Close();
      RenameOver(temporary, target);
      return;
    } catch (...) {
      file.reset();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw;
    }
  }
}

}  // namespace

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

void SaveFileSafely(const fs::path& target, std::string_view bytes) {
  const fs::path file = FollowLinks(target);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) ThrowCondition(std::errc::is_a_directory);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or pipe: renaming over it would replace the device node itself.
    WriteHandle device(file, WriteHandle::Mode::ExistingInPlace);
    device.WriteAll(bytes);
    device.Close();
    return;
  }
  WriteViaTemporary(file, fs::exists(status), bytes);
}

void WriteStandardOutput(std::string_view bytes) {
#ifdef _WIN32
  WriteAllTo(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
#else
  WriteAllTo(STDOUT_FILENO, bytes);
#endif
}

}  // namespace talvek::platform
