/*
 * Runs numbered batches on threads that sleep between them. Run publishes a batch under the mutex
 * and works as thread 0, while each helper in Serve compares the batch count with the last one it
 * saw. The last wanted helper to finish wakes Run, which then rethrows a failure if there was one.
 */
#include "repair/RepairWorkers.h"

#include <algorithm>

namespace talvek {

RepairWorkers::RepairWorkers(std::size_t threads) {
  // The destructor does not run for a constructor that throws, and destroying a joinable thread
  // would terminate the program.
  try {
    for (std::size_t thread = 1; thread < threads; ++thread) helpers_.emplace_back([this, thread] { Serve(thread); });
  } catch (...) {
    // A thread that cannot start: the ones started end before the failure goes on.
    Stop();
    throw;
  }
}

RepairWorkers::~RepairWorkers() { Stop(); }

void RepairWorkers::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined with the mutex released, since a waking helper must take it to see stopping_.
  for (std::thread& helper : helpers_) helper.join();
  helpers_.clear();
}

void RepairWorkers::Serve(std::size_t thread) {
  std::size_t seen = 0;
  for (;;) {
    const std::function<void(std::size_t)>* work = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
      if (stopping_) return;
      seen = batch_;
      // With wanted_ 3, helpers 1 and 2 work; helper 3 only notes the batch and sleeps again.
      if (thread < wanted_) work = work_;
    }
    if (work == nullptr) continue;
    std::exception_ptr failure;
    try {
      (*work)(thread);
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    if (failure && !failure_) failure_ = failure;
    if (--running_ == 0) done_.notify_one();
  }
}

void RepairWorkers::Run(std::size_t threads, const std::function<void(std::size_t)>& work) {
  // Without this cap running_ would count helpers that do not exist, and the wait below would
  // never end.
  threads = std::min(threads, Threads());
  if (threads == 0) return;
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
    wanted_ = threads;
    running_ = threads - 1;
    failure_ = nullptr;
    ++batch_;
  }
  if (threads > 1) wake_.notify_all();
  std::exception_ptr failure;
  try {
    work(0);
  } catch (...) {
    failure = std::current_exception();
  }
  // Waits even when work(0) threw, because helpers may still be using the caller's `work`.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return running_ == 0; });
  work_ = nullptr;
  if (!failure) failure = failure_;
  lock.unlock();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace talvek
