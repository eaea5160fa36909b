// Work on several threads: each worker once, the calling thread among them, the first failure
// rethrown once all have ended, the others told to stop.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/FanOut.h"

namespace talvek::platform {
namespace {

// Until `stop` is set, or far longer than any test may wait: whether it was set.
bool WaitForStop(const std::atomic<bool>& stop) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!stop && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return stop;
}

TEST(FanOutTest, EachWorkerRunsOnceAndTheFirstOnTheCallingThread) {
  std::mutex mutex;
  std::set<unsigned> workers;
  std::set<std::thread::id> threads;
  const std::thread::id caller = std::this_thread::get_id();
  FanOut(4, [&](unsigned worker, const std::atomic<bool>& stop) {
    EXPECT_FALSE(stop);
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(workers.insert(worker).second) << worker;
    threads.insert(std::this_thread::get_id());
    if (worker == 0) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
    }
  });
  EXPECT_EQ(workers, (std::set<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(threads.size(), 4u);
}

// Whichever worker fails, on the calling thread or another, the others are told to stop, and
// what it threw comes back to the caller once they have ended, as itself.
TEST(FanOutTest, AFailureStopsTheOthersAndIsRethrownAfterThem) {
  for (const unsigned failing : {0u, 2u}) {
    SCOPED_TRACE(failing);
    std::atomic<int> stopped = 0;
    EXPECT_THROW(FanOut(3,
                        [&](unsigned worker, const std::atomic<bool>& stop) {
                          if (worker == failing) throw std::bad_alloc();
                          if (WaitForStop(stop)) ++stopped;
                        }),
                 std::bad_alloc);
    EXPECT_EQ(stopped, 2) << "every other worker saw stop, and ended before the rethrow";
  }
}

// Failures at once on every thread: one comes back, and none ends the program.
TEST(FanOutTest, OfSeveralFailuresOneIsRethrown) {
  EXPECT_THROW(
      FanOut(3, [](unsigned worker, const std::atomic<bool>&) { throw std::runtime_error(std::to_string(worker)); }),
      std::runtime_error);
}

}  // namespace
}  // namespace talvek::platform
