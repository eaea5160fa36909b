#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvek::test {

struct ProgramOutcome {
  int exitCode;  // -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// A standard output target: none, the descriptor closed.
inline const std::string kClosed = "&-";

// Runs `argv` as a process and waits for it. Its output passes through two files in
// `folder`, removed afterwards; `stdoutTarget`, when given, takes standard output instead.
ProgramOutcome RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                          const std::string& stdoutTarget = "");

// The same without a shell, also giving the most memory the program held at once (its peak
// resident set).
struct MeasuredOutcome {
  ProgramOutcome outcome;
  std::uint64_t peakBytes = 0;
};
MeasuredOutcome RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& folder);

}  // namespace talvek::test
