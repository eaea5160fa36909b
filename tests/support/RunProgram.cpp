#include "tests/support/RunProgram.h"

#include <sys/wait.h>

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

}  // namespace talvek::test
