#include "platform/WriteHandle.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace talvek::platform {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const NativeHandle kNoHandle = INVALID_HANDLE_VALUE;
#else
constexpr NativeHandle kNoHandle = -1;
#endif

}  // namespace

void ThrowSystemError(int code) {
#ifdef _WIN32
  throw std::system_error(code, std::system_category());
#else
  throw std::system_error(code, std::generic_category());
#endif
}

void ThrowLastError() {
#ifdef _WIN32
  ThrowSystemError(int(GetLastError()));
#else
  ThrowSystemError(errno);
#endif
}

void ThrowCondition(std::errc condition) { throw std::system_error(std::make_error_code(condition)); }

void WriteAllTo(NativeHandle file, std::string_view bytes, std::size_t* written) {
  std::size_t done = 0;
  if (written) *written = 0;
  while (done < bytes.size()) {
#ifdef _WIN32
    DWORD count = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &count, nullptr)) ThrowLastError();
#else
    const ssize_t count = ::write(file, bytes.data() + done, bytes.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
#endif
    if (count == 0) ThrowCondition(std::errc::no_space_on_device);
    done += std::size_t(count);
    if (written) *written = done;
  }
}

void RenameOver(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) ThrowLastError();
#else
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowLastError();
#endif
}

WriteHandle::WriteHandle(const fs::path& file, Mode mode) {
#ifdef _WIN32
  const DWORD disposition = mode == Mode::CreateNew  ? CREATE_NEW
                            : mode == Mode::Truncate ? TRUNCATE_EXISTING
                                                     : OPEN_EXISTING;
  if (mode == Mode::AnonymousInside) {
    SetLastError(ERROR_NOT_SUPPORTED);
    ThrowLastError();
  }
  handle_ = CreateFileW(file.c_str(), GENERIC_WRITE, mode == Mode::Existing ? FILE_SHARE_READ : 0, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
#else
  int flags = O_WRONLY | O_CLOEXEC;
  if (mode == Mode::CreateNew) flags |= O_CREAT | O_EXCL;
  if (mode == Mode::Truncate) flags |= O_TRUNC;
  if (mode == Mode::AnonymousInside) {
#ifdef O_TMPFILE
    flags |= O_TMPFILE;
#else
    ThrowCondition(std::errc::not_supported);
#endif
  }
  do {
    handle_ = ::open(file.c_str(), flags, 0666);
  } while (handle_ == kNoHandle && errno == EINTR);
#endif
  if (handle_ == kNoHandle) ThrowLastError();
}

WriteHandle::~WriteHandle() {
  if (handle_ != kNoHandle) CloseIgnoringErrors();
}

bool WriteHandle::NoAnonymousFiles(const std::system_error& error) {
  // Older kernels take O_TMPFILE for O_DIRECTORY and say EISDIR; file systems without it say
  // EOPNOTSUPP.
  const std::error_condition condition = error.code().default_error_condition();
  return condition == std::errc::not_supported || condition == std::errc::operation_not_supported ||
         condition == std::errc::is_a_directory || condition == std::errc::invalid_argument;
}

void WriteHandle::Flush() {
#ifdef _WIN32
  if (!FlushFileBuffers(handle_)) ThrowLastError();
#else
  if (::fsync(handle_) != 0) ThrowLastError();
#endif
}

void WriteHandle::Close() {
#ifdef _WIN32
  const bool closed = CloseHandle(handle_);
#else
  const bool closed = ::close(handle_) == 0;
#endif
  handle_ = kNoHandle;
  if (!closed) ThrowLastError();
}

void WriteHandle::CloseIgnoringErrors() noexcept {
  try {
    Close();
  } catch (const std::system_error&) {
  }
}

bool WriteHandle::SharedOrForeign() const {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle_, &info) && info.nNumberOfLinks > 1;
#else
  struct stat info {};
  if (::fstat(handle_, &info) != 0) ThrowLastError();
  return info.st_nlink > 1 || info.st_uid != ::geteuid();
#endif
}

FileAttributes WriteHandle::Attributes() const {
#ifdef _WIN32
  return {};
#else
  struct stat info {};
  if (::fstat(handle_, &info) != 0) ThrowLastError();
  return {unsigned(info.st_mode & 07777), unsigned(info.st_gid)};
#endif
}

void WriteHandle::Give(const FileAttributes& attributes) {
#ifdef _WIN32
  (void)attributes;
#else
  // A group the user is not in stays the folder's. The mode after the group, whose change
  // may clear the set-group bit.
  [[maybe_unused]] const int regrouped = ::fchown(handle_, uid_t(-1), gid_t(attributes.group));
  ::fchmod(handle_, mode_t(attributes.mode));
#endif
}

void WriteHandle::Reserve(std::uint64_t size) {
#ifdef _WIN32
  (void)size;
#else
  // A file-size limit would stop the write part way: say so before the first byte.
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
    ThrowCondition(std::errc::file_too_large);
#ifdef FALLOC_FL_KEEP_SIZE
  if (size > 0 && ::fallocate(handle_, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno == ENOSPC) ThrowLastError();
#endif
#endif
}

void WriteHandle::Truncate(std::uint64_t size) {
#ifdef _WIN32
  LARGE_INTEGER end{};
  end.QuadPart = LONGLONG(size);
  if (!SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_)) ThrowLastError();
#else
  if (::ftruncate(handle_, off_t(size)) != 0) ThrowLastError();
#endif
}

void WriteHandle::LinkAs(const fs::path& name) {
#ifdef _WIN32
  (void)name;
  ThrowCondition(std::errc::not_supported);
#else
  // Through /proc, which needs no privilege, unlike AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(handle_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) ThrowLastError();
#endif
}

}  // namespace talvek::platform
