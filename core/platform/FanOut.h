#pragma once

#include <atomic>
#include <functional>

namespace talvek::platform {

// Runs work(0, stop) on the calling thread and work(1, stop) to work(workers - 1, stop) on threads
// of their own, and returns once every one has ended. The first exception any of them throws sets
// `stop`, which the others heed to end soon, and is rethrown once every thread has ended; the
// others' exceptions are dropped. A thread that cannot be started sets `stop` too, and its failure
// is thrown once the threads started have ended, before work(0) begins.
void FanOut(unsigned workers, const std::function<void(unsigned worker, const std::atomic<bool>& stop)>& work);

}  // namespace talvek::platform
