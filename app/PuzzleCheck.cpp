#include "app/PuzzleCheck.h"

namespace talvek {

TPuzzleCheck::TPuzzleCheck(std::chrono::seconds budget, QObject* parent)
    : QObject(parent), budget_(budget), worker_([this] { Work(); }) {}

TPuzzleCheck::~TPuzzleCheck() {
  Cancel();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

int TPuzzleCheck::Start(Solution goal) { return Start(std::move(goal), budget_); }

int TPuzzleCheck::Start(Solution goal, std::chrono::seconds budget) {
  Cancel();
  latestCancel_ = std::make_shared<std::atomic<bool>>(false);
  const int check = ++started_;
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({check, std::move(goal), budget, latestCancel_});
  }
  wake_.notify_one();
  return check;
}

void TPuzzleCheck::Cancel() {
  if (latestCancel_) *latestCancel_ = true;
}

void TPuzzleCheck::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    SolveReport report = SolveNonogram(NonogramOf(job.goal), {.budget = job.budget, .cancel = job.cancel.get()});
    // Runs on this object's thread; still queued when the object is deleted, it is dropped.
    QMetaObject::invokeMethod(
        this, [this, check = job.check, report = std::move(report)] { emit Finished(check, report); },
        Qt::QueuedConnection);
  }
}

}  // namespace talvek
