#pragma once

#include <atomic>
#include <chrono>

#include "nonogram/SolveLimits.h"

namespace talvek {

// Thrown out of the solver's loops when the budget is spent or the caller cancels.
struct SolveStopped {};

// The solve's budget and the caller's cancel flag, looked at from the solver's loops.
class SolveDeadline {
 public:
  explicit SolveDeadline(const SolveLimits& limits);

  bool Passed() const;
  void Check() const {
    if (Passed()) throw SolveStopped{};
  }
  bool Cancelled() const;
  double Seconds() const;

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point end_;
  const std::atomic<bool>* cancel_;
};

}  // namespace talvek
