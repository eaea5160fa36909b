#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/FanOut.h"

namespace talvek::tool {

// Runs work(i, stop) for each i in 0 .. count - 1 on up to `threads` threads, and hands each
// result to deliver(result) on the calling thread in the order of i, as soon as it and all before
// it are done. A failure of work(i) or of deliver sets `stop`, which the others should heed; the
// results before a failing turn are delivered, and the first failure is rethrown once every
// thread has ended.
template <class Result>
void RunInOrder(int count, unsigned threads, const std::function<Result(int, const std::atomic<bool>&)>& work,
                const std::function<void(Result&)>& deliver) {
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };
  std::vector<Slot> slots(std::size_t(std::max(count, 0)));
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<int> next = 0;
  // Once `stop` is set, the turns still to take are marked done without a result. A failing turn
  // is marked with its failure before it stops the others.
  const auto takeTurns = [&](const std::atomic<bool>& stop) {
    for (int i = next++; i < count; i = next++) {
      Slot slot;
      if (!stop) try {
          slot.result.emplace(work(i, stop));
        } catch (...) {
          slot.failure = std::current_exception();
        }
      slot.done = true;
      const std::exception_ptr failure = slot.failure;
      {
        const std::lock_guard lock(mutex);
        slots[std::size_t(i)] = std::move(slot);
      }
      finished.notify_all();
      if (failure) std::rethrow_exception(failure);
    }
  };
  const auto deliverInOrder = [&] {
    for (int i = 0; i < count; ++i) {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return slots[std::size_t(i)].done; });
      Slot& slot = slots[std::size_t(i)];
      if (slot.failure) std::rethrow_exception(slot.failure);
      if (!slot.result) continue;  // stopped before its turn: a failure follows
      lock.unlock();
      deliver(*slot.result);
    }
  };
  const unsigned workers = std::min(threads, unsigned(std::max(count, 0)));
  platform::FanOut(workers + 1, [&](unsigned worker, const std::atomic<bool>& stop) {
    if (worker == 0) return deliverInOrder();
    takeTurns(stop);
  });
}

}  // namespace talvek::tool
