#include <gtest/gtest.h>

#include <vector>

#include "tools/ExitStatus.h"

// The tools' exit code over several puzzles: the most serious outcome, in the order 1, 4, 3, 5.
// The processes' tests cannot mix an outcome out of budget with decided ones (one budget serves all).

namespace talvek::tool {
namespace {

TEST(ExitStatusTest, TheMostSeriousOutcomeWinsInAnyOrder) {
  const struct {
    std::vector<int> outcomes;
    int code;
  } cases[] = {
      {{}, kDone},
      {{kDone, kDone}, kDone},
      {{kOutOfBudget, kDone}, kOutOfBudget},
      {{kOutOfBudget, kSeveralAnswers}, kSeveralAnswers},
      {{kNoAnswer, kOutOfBudget, kSeveralAnswers}, kNoAnswer},
      {{kNoAnswer, kFailed, kOutOfBudget}, kFailed},
  };
  for (const auto& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(c.outcomes) + (reversed ? " reversed" : ""));
      ExitStatus status;
      if (reversed) {
        for (auto it = c.outcomes.rbegin(); it != c.outcomes.rend(); ++it) status.Add(*it);
      } else {
        for (const int outcome : c.outcomes) status.Add(outcome);
      }
      EXPECT_EQ(status.Code(), c.code);
    }
  }
}

TEST(ExitStatusTest, EachVerdictsCode) {
  EXPECT_EQ(ExitCodeOf(Verdict::LINE), 0);
  EXPECT_EQ(ExitCodeOf(Verdict::BRANCH), 0);
  EXPECT_EQ(ExitCodeOf(Verdict::MULT), 3);
  EXPECT_EQ(ExitCodeOf(Verdict::NONE), 4);
  EXPECT_EQ(ExitCodeOf(Verdict::UNKNOWN), 5);
}

}  // namespace
}  // namespace talvek::tool
