#pragma once

#include "nonogram/PuzzleSolver.h"

namespace talvek::tool {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // a file can't be read or written
inline constexpr int kBadUsage = 2;
inline constexpr int kSeveralAnswers = 3;
inline constexpr int kNoAnswer = 4;
inline constexpr int kOutOfBudget = 5;

// 0 for one answer (LINE, BRANCH), else the code of the verdict.
int ExitCodeOf(Verdict verdict);

// The exit code of a run over several puzzles: the most serious of their outcomes,
// in the order 1, 4, 3, 5, 0 (the help texts say so).
class ExitStatus {
 public:
  void Add(int code);
  int Code() const { return code_; }

 private:
  int code_ = kDone;
};

// The help texts' lines on the exit codes of a check, after those for 0, 1 and 2.
extern const char* const kCheckExitHelp;

}  // namespace talvek::tool
