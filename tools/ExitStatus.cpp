#include "tools/ExitStatus.h"

namespace talvek::tool {

const char* const kCheckExitHelp =
    "3: several answers (MULT); 4: no answer (NONE); 5: out of budget (UNKNOWN).\n"
    "When several apply, the first of 1, 4, 3, 5 is the exit code.\n";

int ExitCodeOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::LINE:
    case Verdict::BRANCH:
      return kDone;
    case Verdict::MULT:
      return kSeveralAnswers;
    case Verdict::NONE:
      return kNoAnswer;
    case Verdict::UNKNOWN:
      break;
  }
  return kOutOfBudget;
}

namespace {

int Seriousness(int code) {
  switch (code) {
    case kFailed:
      return 4;
    case kNoAnswer:
      return 3;
    case kSeveralAnswers:
      return 2;
    case kOutOfBudget:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void ExitStatus::Add(int code) {
  if (Seriousness(code) > Seriousness(code_)) code_ = code;
}

}  // namespace talvek::tool
