// The promises of a save, kept by the built talvek-convert: a file the user may not write is
// refused and left alone, a hard-linked or another user's file keeps its links and owner, a
// save ended by SIGTERM leaves no temporary file, and a puzzle without cells is never written.

#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/BmpWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;
using test::ProgramOutcome;

#ifdef __linux__

constexpr uid_t kNobody = 65534;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SavePromisesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open to every user, so that the tool may run as another one.
    fs::permissions(dir_.path(), fs::perms::all);
    test::TestPicture image(20, 10);
    image.Fill(0, 0, 10, 10, test::kBlack);
    test::WriteBytes(picture_, test::EncodeBmp24(image));
    fs::permissions(picture_, fs::perms::all);
  }

  ProgramOutcome Run(std::vector<std::string> arguments, const std::vector<std::string>& prefix = {}) {
    arguments.insert(arguments.begin(), TALVEK_CONVERT);
    arguments.insert(arguments.begin(), prefix.begin(), prefix.end());
    return test::RunProgram(arguments, outputs_.path());
  }

  // The command that runs the tool as the user nobody; empty with the reason in `why` when this
  // machine can't.
  std::vector<std::string> AsNobody(std::string& why) {
    if (geteuid() != 0) {
      why = "only root may run the tool as another user";
      return {};
    }
    const std::vector<std::string> prefix{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (Run({"--version"}, prefix).exitCode != 0) {
      why = "setpriv is missing or nobody may not run " TALVEK_CONVERT;
      return {};
    }
    return prefix;
  }

  void WriteOld(const fs::path& file) { test::WriteBytes(file, std::vector<std::uint8_t>{'o', 'l', 'd'}); }

  test::TempDir dir_, outputs_;
  const fs::path picture_ = dir_ / "p.bmp";
};

TEST_F(SavePromisesTest, FileTheUserMayNotWriteIsRefusedAndLeftAsItIs) {
  std::vector<std::string> prefix;
  if (geteuid() == 0) {
    // Root may write anything: the file is refused to nobody, who may write the folder.
    std::string why;
    prefix = AsNobody(why);
    if (prefix.empty()) GTEST_SKIP() << why;
  }
  for (const char* format : {"jcp", "non", "svg"}) {
    SCOPED_TRACE(format);
    const fs::path target = dir_ / (std::string("kept.") + format);
    WriteOld(target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProgramOutcome outcome = Run({"-o", target.string(), picture_.string()}, prefix);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "talvek-convert: Не удалось сохранить файл «" + target.string() + "»: доступ запрещён.\n");
    EXPECT_EQ(test::FileText(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"kept.jcp", "kept.non", "kept.svg", "p.bmp"}));
}

TEST_F(SavePromisesTest, HardLinkedFileIsWrittenInPlaceAndKeepsItsLinks) {
  const fs::path target = dir_ / "puzzle.jcp", other = dir_ / "other name.jcp";
  WriteOld(target);
  fs::create_hard_link(target, other);
  const ProgramOutcome outcome = Run({"-o", target.string(), picture_.string()});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(fs::equivalent(target, other));
  EXPECT_EQ(fs::hard_link_count(target), 2u);
  EXPECT_EQ(test::FileText(other), "10\r\n");
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"other name.jcp", "p.bmp", "puzzle.jcp"}));
}

TEST_F(SavePromisesTest, AnotherUsersFileIsWrittenInPlaceAndKeepsItsOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path target = dir_ / "theirs.non";
  WriteOld(target);
  ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read);
  const ProgramOutcome outcome = Run({"-o", target.string(), picture_.string()});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
  EXPECT_NE(test::FileText(target).find("width 2"), std::string::npos);

  // Nobody may write it too, though not the folder: in place again, and nothing left beside it.
  std::string why;
  const std::vector<std::string> nobody = AsNobody(why);
  if (nobody.empty()) GTEST_SKIP() << why;
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::group_read |
                                   fs::perms::others_exec | fs::perms::others_read);
  const ProgramOutcome asNobody = Run({"-f", "jcp", "-o", target.string(), picture_.string()}, nobody);
  ASSERT_EQ(asNobody.exitCode, 0) << asNobody.err;
  EXPECT_EQ(test::FileText(target), "10\r\n");
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"p.bmp", "theirs.non"}));
}

// Where descriptor `fd` of process `pid` points.
std::string OpenedName(pid_t pid, int fd) {
  std::error_code error;
  return fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "fd" / std::to_string(fd), error).string();
}

// Runs the tool traced, its standard error into `errors`, and sends it SIGTERM as it starts to
// write a file in `dir` that `isTheOne` picks by its name. Returns waitpid's status, or -1 when
// it can't trace.
template <class Pick>
int TerminateWhileWriting(const std::vector<std::string>& arguments, const fs::path& dir, Pick isTheOne,
                          const fs::path& errors) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
    std::vector<char*> argv{const_cast<char*>(TALVEK_CONVERT)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(TALVEK_CONVERT, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFSTOPPED(status)) return WIFEXITED(status) && WEXITSTATUS(status) == 125 ? -1 : status;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  const std::string inside = dir.string() + "/";
  for (int signal = 0;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
    waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status)) return status;
    signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
    if (signal != 0) continue;
    __ptrace_syscall_info call{};
    ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call);
    if (call.op != PTRACE_SYSCALL_INFO_ENTRY || call.entry.nr != SYS_write) continue;
    const std::string name = OpenedName(pid, int(call.entry.args[0]));
    if (name.starts_with(inside) && isTheOne(name)) break;
  }
  kill(pid, SIGTERM);
  ptrace(PTRACE_DETACH, pid, nullptr, 0);
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(SavePromisesTest, SigtermWhileWritingLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "sheet.svg";
  WriteOld(target);
  const int status = TerminateWhileWriting(
      {"-k", "1", "-o", target.string(), picture_.string()}, dir_.path(),
      [&](const std::string& name) { return name != target.string(); }, outputs_ / "errors");
  if (status == -1) GTEST_SKIP() << "processes cannot be traced here";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the tool was not ended by the signal: status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(test::FileText(target), "old");
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"p.bmp", "sheet.svg"}));
}

TEST_F(SavePromisesTest, SigtermWhileWritingAHardLinkedFileInPlaceSaysItIsDamaged) {
  const fs::path target = dir_ / "puzzle.jcp", other = dir_ / "other.jcp";
  WriteOld(target);
  fs::create_hard_link(target, other);
  const fs::path errors = outputs_ / "errors";
  const int status = TerminateWhileWriting(
      {"-k", "1", "-o", target.string(), picture_.string()}, dir_.path(),
      [&](const std::string& name) { return name == target.string(); }, errors);
  if (status == -1) GTEST_SKIP() << "processes cannot be traced here";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the tool was not ended by the signal: status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(test::FileText(errors), "Сохранение прервано: файл «" + target.string() +
                                        "» записан не до конца и повреждён; сохраните его снова.\n");
  EXPECT_TRUE(fs::equivalent(target, other));
}

TEST_F(SavePromisesTest, PuzzleWithoutCellsIsNeverWrittenNorChecked) {
  for (const char* format : {"jcp", "non", "xml", "svg"}) {
    SCOPED_TRACE(format);
    const fs::path target = dir_ / (std::string("empty.") + format);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-k", "11", "-o", target.string(), picture_.string()},
          std::vector<std::string>{"-k", "11", "-f", format, picture_.string()}}) {
      const ProgramOutcome outcome = Run(arguments);
      EXPECT_EQ(outcome.exitCode, 1);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.err, "talvek-convert: рисунок «" + picture_.string() +
                                 "» меньше одного блока 11×11 пикселей: в кроссворде не было бы ни одной клетки.\n");
    }
    EXPECT_FALSE(fs::exists(target));
  }
  const ProgramOutcome check = Run({"--check", "-k", "10-11", picture_.string()});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_TRUE(check.out.ends_with("\n11  1x0  EMPTY\n")) << check.out;
  EXPECT_NE(check.err.find("11×11"), std::string::npos) << check.err;
}

TEST_F(SavePromisesTest, ClosedStandardOutputIsSaidInRussian) {
  const ProgramOutcome outcome = test::RunProgram({TALVEK_CONVERT, picture_.string()}, outputs_.path(), test::kClosed);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "talvek-convert: Не удалось записать в стандартный вывод: файл не открыт.\n");
}

// A pipe whose reader is gone, with SIGPIPE ignored as some shells and services do: the write
// fails, and the message says the output was closed.
TEST_F(SavePromisesTest, ClosedPipeIsCalledAClosedOutput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const fs::path errors = outputs_ / "errors";
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_IGN);  // kept across exec
    dup2(ends[1], STDOUT_FILENO);
    dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    execl(TALVEK_CONVERT, TALVEK_CONVERT, picture_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(test::FileText(errors),
            "talvek-convert: Не удалось записать в стандартный вывод: вывод закрыт (читавшая его программа "
            "завершилась).\n");
}

#endif

}  // namespace
}  // namespace talvek
