#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "tools/InOrder.h"

namespace talvek::tool {
namespace {

// Turn 0 waits for turns 1 and 2 to end: they can only have run beside it, and their results
// still come after its own.
TEST(RunInOrderTest, TurnsRunBesideEachOtherAndComeInOrder) {
  std::mutex mutex;
  std::condition_variable ended;
  int endedLater = 0;
  bool waitedForThem = false;
  std::vector<int> delivered;
  RunInOrder<int>(
      6, 3,
      [&](int i, const std::atomic<bool>&) {
        std::unique_lock lock(mutex);
        if (i == 0) {
          waitedForThem = ended.wait_for(lock, std::chrono::minutes(2), [&] { return endedLater == 2; });
        } else if (i <= 2) {
          ++endedLater;
          ended.notify_all();
        }
        return 10 * i;
      },
      [&](int& result) { delivered.push_back(result); });
  EXPECT_TRUE(waitedForThem);
  EXPECT_EQ(delivered, (std::vector<int>{0, 10, 20, 30, 40, 50}));
}

TEST(RunInOrderTest, AFailureStopsTheTurnsAfterItAndIsRethrownAfterTheResultsBefore) {
  std::vector<int> ran, delivered;
  EXPECT_THROW(RunInOrder<int>(
                   5, 1,
                   [&](int i, const std::atomic<bool>& stop) {
                     ran.push_back(i);
                     if (i == 2) throw std::runtime_error("turn 2");
                     EXPECT_FALSE(stop);
                     return i;
                   },
                   [&](int& result) { delivered.push_back(result); }),
               std::runtime_error);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(delivered, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace talvek::tool
