#include "platform/SafeSave.h"

#include <optional>
#include <random>
#include <string>

#include "platform/PendingTemporary.h"
#include "platform/WriteHandle.h"

namespace talvek::platform {

namespace fs = std::filesystem;

namespace {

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

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool IsRefusal(const std::system_error& error) {
  const std::error_condition condition = error.code().default_error_condition();
  return condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted;
}

// The complete bytes into a file without a name, then named beside the target and renamed over
// it. False where the folder has no such files.
bool ReplaceThroughAnonymousFile(const fs::path& target, const FileAttributes* original, std::string_view bytes) {
#ifdef _WIN32
  return false;
#endif
  std::optional<WriteHandle> file;
  try {
    file.emplace(FolderOf(target), WriteHandle::Mode::AnonymousInside);
  } catch (const std::system_error& error) {
    if (WriteHandle::NoAnonymousFiles(error)) return false;
    throw;
  }
  if (original) file->Give(*original);
  file->WriteAll(bytes);
  file->Flush();
  for (;;) {
    const fs::path temporary = TemporaryNameBeside(target);
    const PendingTemporary pending(temporary);
    try {
      file->LinkAs(temporary);
    } catch (const std::system_error& error) {
      if (error.code() == std::errc::file_exists) continue;
      // Without /proc the file cannot be named: the named way is left.
      if (error.code() == std::errc::no_such_file_or_directory && fs::exists(FolderOf(target))) return false;
      throw;
    }
    try {
      file->Close();
      RenameOver(temporary, target);
      return true;
    } catch (...) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw;
    }
  }
}

void ReplaceThroughNamedFile(const fs::path& target, const FileAttributes* original, std::string_view bytes) {
  for (;;) {
    const fs::path temporary = TemporaryNameBeside(target);
    const PendingTemporary pending(temporary);
    std::optional<WriteHandle> file;
    try {
      file.emplace(temporary, WriteHandle::Mode::CreateNew);
    } catch (const std::system_error& error) {
      if (error.code() == std::errc::file_exists) continue;
      throw;
    }
    try {
      if (original) file->Give(*original);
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

void ReplaceThroughTemporary(const fs::path& target, const FileAttributes* original, std::string_view bytes) {
  if (!ReplaceThroughAnonymousFile(target, original, bytes)) ReplaceThroughNamedFile(target, original, bytes);
}

// The new bytes over the old: a failure before the first byte changes nothing, one after it
// says that the file is damaged, and so does a signal that ends the process meanwhile.
void WriteInPlace(WriteHandle& file, std::string_view bytes, std::string_view damagedNotice) {
  file.Reserve(bytes.size());
  const InterruptNotice notice(damagedNotice);
  std::size_t written = 0;
  try {
    file.WriteAll(bytes, &written);
    file.Truncate(bytes.size());
    file.Flush();
    file.Close();
  } catch (const std::system_error& error) {
    if (written == 0) throw;
    throw PartlyWrittenError(error.code());
  }
}

}  // namespace

void SaveFileSafely(const fs::path& target, std::string_view bytes, std::string_view damagedNotice) {
  const fs::path file = FollowLinks(target);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) ThrowCondition(std::errc::is_a_directory);
  if (!fs::exists(status)) {
    ReplaceThroughTemporary(file, nullptr, bytes);
    return;
  }
  if (!fs::is_regular_file(status)) {
    // A device or pipe: renaming over it would replace the device node itself.
    WriteHandle device(file, WriteHandle::Mode::Truncate);
    device.WriteAll(bytes);
    device.Close();
    return;
  }
  // Opened for writing first: a file the user may not write is refused here, unchanged.
  FileAttributes attributes;
  {
    WriteHandle existing(file, WriteHandle::Mode::Existing);
    if (existing.SharedOrForeign()) {
      WriteInPlace(existing, bytes, damagedNotice);
      return;
    }
    attributes = existing.Attributes();
  }  // closed: Windows renames over no open file
  try {
    ReplaceThroughTemporary(file, &attributes, bytes);
  } catch (const std::system_error& refusal) {
    // The folder is closed to the user but the file is not: as a shell's redirection would.
    if (!IsRefusal(refusal)) throw;
    WriteHandle existing(file, WriteHandle::Mode::Existing);
    WriteInPlace(existing, bytes, damagedNotice);
  }
}

}  // namespace talvek::platform
