#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace talvek::platform {

// Puts `bytes` into `target`, keeping every promise a save makes:
// - a file the user may not write is refused (the system's error), and nothing changes;
// - a regular (or missing) file is written to a temporary file beside it and renamed over it
//   once complete and flushed, so that a failure never leaves a half-written file; on Linux the
//   temporary file has no name until it is complete, and SIGINT, SIGTERM and SIGHUP remove
//   a named one before they end the process;
// - a file with several hard links or of another owner is written in place, so that its links,
//   owner and mode stay; so is one in a folder the user may not write; a signal that ends the
//   process part way writes `damagedNotice` to standard error first;
// - a symbolic link is followed and its target saved; a device or pipe is written in place.
// Throws std::system_error, or PartlyWrittenError.
void SaveFileSafely(const std::filesystem::path& target, std::string_view bytes, std::string_view damagedNotice);

// A save in place that failed after it had begun to change the file: the file may hold part
// of the new bytes.
class PartlyWrittenError : public std::system_error {
 public:
  using std::system_error::system_error;
};

}  // namespace talvek::platform
