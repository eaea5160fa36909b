#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/BmpWriter.h"
#include "text/Quoting.h"

namespace talvek::test {
namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
  return quoted.append("'");
}

std::string TakeText(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  std::filesystem::remove(file);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

ProgramOutcome RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                          const std::string& stdoutTarget) {
  std::string command;
  for (const std::string& argument : argv) command.append(command.empty() ? "" : " ").append(Quoted(argument));
  const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
  command.append(" >").append(stdoutTarget == kClosed ? kClosed
                                                      : Quoted(stdoutTarget.empty() ? out.string() : stdoutTarget));
  command.append(" 2>").append(Quoted(err.string()));
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdoutTarget.empty() ? TakeText(out) : "", TakeText(err)};
}

MeasuredOutcome RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {{-1, "", ""}, 0};
  return {{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TakeText(out), TakeText(err)},
          std::uint64_t(usage.ru_maxrss) * 1024};
}

}  // namespace talvek::test
