#include "nonogram/SolveDeadline.h"

namespace talvek {

SolveDeadline::SolveDeadline(const SolveLimits& limits)
    : start_(std::chrono::steady_clock::now()), end_(start_ + limits.budget), cancel_(limits.cancel) {}

bool SolveDeadline::Cancelled() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

bool SolveDeadline::Passed() const { return Cancelled() || std::chrono::steady_clock::now() >= end_; }

double SolveDeadline::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace talvek
