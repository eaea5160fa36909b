#pragma once

#include <atomic>
#include <chrono>

namespace talvek {

// How long a solve may take, and the flag that stops it early.
struct SolveLimits {
  std::chrono::milliseconds budget{10000};
  const std::atomic<bool>* cancel = nullptr;  // set from another thread to stop at once
};

}  // namespace talvek
