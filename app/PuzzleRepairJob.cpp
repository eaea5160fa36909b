#include "app/PuzzleRepairJob.h"

namespace talvek {

TPuzzleRepairJob::TPuzzleRepairJob(std::chrono::seconds budget, QObject* parent) : QObject(parent), budget_(budget) {}

TPuzzleRepairJob::~TPuzzleRepairJob() { Stop(); }

void TPuzzleRepairJob::Cancel() {
  if (cancel_) *cancel_ = true;
}

// A cancelled repair ends within a few line solves, so the wait is short.
void TPuzzleRepairJob::Stop() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

int TPuzzleRepairJob::Start(Solution grid, std::vector<float> costs) {
  Stop();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  const int repair = ++started_;
  worker_ = std::thread([this, repair, grid = std::move(grid), costs = std::move(costs), cancel = cancel_] {
    RepairReport report = RepairPuzzle(grid, costs, {.budget = budget_, .cancel = cancel.get()});
    // Runs on this object's thread; still queued when the object is deleted, it is dropped.
    QMetaObject::invokeMethod(
        this, [this, repair, report = std::move(report)] { emit Finished(repair, report); }, Qt::QueuedConnection);
  });
  return repair;
}

}  // namespace talvek
