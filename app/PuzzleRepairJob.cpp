#include "app/PuzzleRepairJob.h"

#include "app/BackgroundJob.h"

namespace talvek {

TPuzzleRepairJob::TPuzzleRepairJob(std::chrono::seconds budget, QObject* parent)
    : QObject(parent), budget_(budget), job_(new TBackgroundJob(this)) {
  connect(job_, &TBackgroundJob::Failed, this, &TPuzzleRepairJob::Failed);
}

int TPuzzleRepairJob::Start(Solution grid, std::vector<float> costs) {
  return job_->Start(
      [grid = std::move(grid), costs = std::move(costs), budget = budget_](const TBackgroundJob::Run& run) {
        return RepairPuzzle(grid, costs, {.budget = budget, .cancel = run.CancelFlag()});
      },
      [this](int repair, const RepairReport& report) { emit Finished(repair, report); });
}

void TPuzzleRepairJob::Cancel() { job_->Cancel(); }

}  // namespace talvek
