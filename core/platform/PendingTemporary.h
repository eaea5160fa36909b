#pragma once

#include <filesystem>
#include <string_view>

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

// While it lives, SIGINT, SIGTERM and SIGHUP write `text` to standard error before they end
// the process: a file written in place that a signal cuts short is damaged, and says so.
class InterruptNotice {
 public:
  explicit InterruptNotice(std::string_view text);
  ~InterruptNotice();
  InterruptNotice(const InterruptNotice&) = delete;
  InterruptNotice& operator=(const InterruptNotice&) = delete;

 private:
  int slot_;
};

}  // namespace talvek::platform
