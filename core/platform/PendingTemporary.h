#pragma once

#include <filesystem>

namespace talvek::platform {

// While it lives, SIGINT, SIGTERM and SIGHUP remove the file `file` before they end the
// process, so that a save cut short leaves no temporary file behind. A signal that the
// process handles or ignores itself is left alone. Several may live at once, in any threads.
class PendingTemporary {
 public:
  explicit PendingTemporary(const std::filesystem::path& file);
  ~PendingTemporary();
  PendingTemporary(const PendingTemporary&) = delete;
  PendingTemporary& operator=(const PendingTemporary&) = delete;

 private:
  int slot_;
};

}  // namespace talvek::platform
