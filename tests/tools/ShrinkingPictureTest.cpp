// talvek-convert on a picture that another program shrinks while the tool reads it: the
// tool must end with the message that a file short from the start gets, never by a signal.
// The tool runs traced, and is held just after it maps the picture while the test cuts the
// file, so the cut falls between the mapping and the reading on every run.

#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

#ifdef __linux__

struct Outcome {
  int status = 0;  // as waitpid gives it
  bool cut = false;
  std::string out, err;
};

constexpr int kCannotTrace = 125;

// Whether descriptor `fd` of process `pid` is open on `file`.
bool IsOpenOn(pid_t pid, int fd, const fs::path& file) {
  std::error_code error;
  return fd >= 0 && fs::equivalent(fs::path("/proc") / std::to_string(pid) / "fd" / std::to_string(fd), file, error);
}

// Lets the traced tool run from one system call stop to the next, passing on any other signal.
// False once the tool has ended.
bool NextSystemCall(pid_t pid, int& status) {
  int signal = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
    waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status)) return false;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) return true;
    signal = WSTOPSIG(status);
  }
}

// Runs talvek-convert on `picture`. With `keep`, the tool is held as soon as it has mapped
// the picture, the file is cut to `keep` bytes, and the tool goes on untraced.
Outcome RunTool(const fs::path& picture, const fs::path& dir, std::optional<std::uintmax_t> keep) {
  const fs::path out = dir / "stdout", err = dir / "stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    if (keep && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotTrace);
    execl(TALVEK_CONVERT, TALVEK_CONVERT, "-k", "10", picture.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Outcome outcome;
  waitpid(pid, &outcome.status, 0);  // with tracing, held at the start of the program
  if (keep && WIFSTOPPED(outcome.status)) {
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool mapsPicture = false;
    bool running = true;
    while (!outcome.cut && (running = NextSystemCall(pid, outcome.status))) {
      __ptrace_syscall_info call{};
      ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call);
      if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
        mapsPicture = call.entry.nr == SYS_mmap && IsOpenOn(pid, int(call.entry.args[4]), picture);
      } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && mapsPicture && !call.exit.is_error) {
        fs::resize_file(picture, *keep);
        outcome.cut = true;
      }
    }
    if (running) {
      ptrace(PTRACE_DETACH, pid, nullptr, 0);
      waitpid(pid, &outcome.status, 0);
    }
  }
  outcome.out = test::FileText(out);
  outcome.err = test::FileText(err);
  return outcome;
}

TEST(ShrinkingPicture, ToolGivesTheMessageOfAShortFile) {
  const test::TempDir dir;
  const fs::path picture = dir / "cut short.bmp";
  // One thread reads it, in the first mapped window of several.
  test::TestPicture image(1500, 1000);
  image.Fill(0, 0, 700, 300, test::kBlack);
  const std::vector<std::uint8_t> bytes = test::EncodeBmp24(image);
  test::WriteBytes(picture, bytes);

  const Outcome cut = RunTool(picture, dir.path(), bytes.size() / 2);
  if (WIFEXITED(cut.status) && WEXITSTATUS(cut.status) == kCannotTrace)
    GTEST_SKIP() << "processes cannot be traced here";
  ASSERT_TRUE(cut.cut) << "the tool never mapped the picture";
  ASSERT_TRUE(WIFEXITED(cut.status)) << "ended by signal " << (WIFSIGNALED(cut.status) ? WTERMSIG(cut.status) : 0);
  EXPECT_EQ(WEXITSTATUS(cut.status), 1);
  EXPECT_EQ(cut.out, "");

  const Outcome shortFromStart = RunTool(picture, dir.path(), std::nullopt);
  EXPECT_EQ(WEXITSTATUS(shortFromStart.status), 1);
  EXPECT_NE(shortFromStart.err.find("«" + picture.string() + "»"), std::string::npos) << shortFromStart.err;
  EXPECT_EQ(cut.err, shortFromStart.err);
}

#endif

}  // namespace
}  // namespace talvek
