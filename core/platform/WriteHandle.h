#pragma once

// A file opened for writing, and the system errors of the platform's calls, for the safe
// save and the standard output.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace talvek::platform {

#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

[[noreturn]] void ThrowSystemError(int code);
[[noreturn]] void ThrowLastError();
[[noreturn]] void ThrowCondition(std::errc condition);

// Writes all of `bytes` at the handle's position; returns how many were written before a
// failure, which throws std::system_error.
void WriteAllTo(NativeHandle file, std::string_view bytes, std::size_t* written = nullptr);

// Renames `from` over `to`, replacing it at once.
void RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// What a file's replacement keeps of it: its mode and group (POSIX; nothing on Windows, where a
// new file takes the folder's access rules).
struct FileAttributes {
  unsigned mode = 0;
  unsigned group = 0;
};

// A file opened for writing; closed (errors ignored) if still open when it goes away.
class WriteHandle {
 public:
  enum class Mode {
    CreateNew,        // a new file of that name, which must not exist
    Truncate,         // an existing file, emptied
    Existing,         // an existing file, unchanged until written
    AnonymousInside,  // a file without a name in the folder `file` (Linux O_TMPFILE)
  };

  WriteHandle(const std::filesystem::path& file, Mode mode);
  ~WriteHandle();
  WriteHandle(const WriteHandle&) = delete;
  WriteHandle& operator=(const WriteHandle&) = delete;

  // The folder does not support files without a name (AnonymousInside).
  static bool NoAnonymousFiles(const std::system_error& error);

  void WriteAll(std::string_view bytes, std::size_t* written = nullptr) { WriteAllTo(handle_, bytes, written); }
  // Pushes the data to the disk, so that a rename never installs a file whose bytes are lost on a crash.
  void Flush();
  void Close();

  // Where the file is, as the system sees it: several names, or another user's.
  bool SharedOrForeign() const;
  FileAttributes Attributes() const;
  // Gives this new file the mode and group of another, as far as the user may.
  void Give(const FileAttributes& attributes);
  // Makes sure the disk has room for `size` bytes before anything is written, where it can tell;
  // the file's length stays.
  void Reserve(std::uint64_t size);
  void Truncate(std::uint64_t size);
  // Gives a file opened AnonymousInside the name `name`, which must not exist.
  void LinkAs(const std::filesystem::path& name);

 private:
  void CloseIgnoringErrors() noexcept;

  NativeHandle handle_;
};

}  // namespace talvek::platform
