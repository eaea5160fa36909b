#include "platform/FanOut.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace talvek::platform {

void FanOut(unsigned workers, const std::function<void(unsigned worker, const std::atomic<bool>& stop)>& work) {
  std::atomic<bool> stop = false;
  std::mutex mutex;
  std::exception_ptr first;
  const auto run = [&](unsigned worker) {
    try {
      work(worker, stop);
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!first) first = std::current_exception();
      stop = true;
    }
  };
  {
    std::vector<std::jthread> threads;  // joined as it goes
    try {
      threads.reserve(workers);
      for (unsigned worker = 1; worker < workers; ++worker) threads.emplace_back(run, worker);
    } catch (...) {
      stop = true;
      threads.clear();
      throw;
    }
    run(0);
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace talvek::platform
