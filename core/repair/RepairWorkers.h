#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace talvek {

// Threads kept for the whole repair, each with a number of its own, that run one batch at a time:
// a repair scores thousands of small batches, and a thread started for each cost more than the
// batch. The calling thread is number 0 and works too.
class RepairWorkers {
 public:
  // Throws the failure of a thread that cannot start.
  explicit RepairWorkers(std::size_t threads);
  ~RepairWorkers();
  RepairWorkers(const RepairWorkers&) = delete;
  RepairWorkers& operator=(const RepairWorkers&) = delete;

  std::size_t Threads() const { return helpers_.size() + 1; }

  // Runs `work(thread)` on `threads` of them (at most Threads()) and waits for all; the first
  // exception any of them threw is thrown again here.
  void Run(std::size_t threads, const std::function<void(std::size_t)>& work);

 private:
  void Serve(std::size_t thread);
  void Stop();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t batch_ = 0;    // counts the batches, so that a helper takes each one once
  std::size_t running_ = 0;  // helpers of this batch not done yet
  std::size_t wanted_ = 0;   // threads of this batch
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace talvek
