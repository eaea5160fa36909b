#include "app/PuzzleRepairJob.h"

#include "app/BackgroundJob.h"

namespace talvek {

TPuzzleRepairJob::TPuzzleRepairJob(QObject* parent) : QObject(parent), job_(new TBackgroundJob(this)) {
  connect(job_, &TBackgroundJob::Failed, this, &TPuzzleRepairJob::Failed);
}

int TPuzzleRepairJob::Start(Solution grid, std::vector<float> costs, std::vector<std::uint8_t> keep,
                            std::chrono::seconds budget) {
  const int repair = job_->Start(
      [this, grid = std::move(grid), costs = std::move(costs), keep = std::move(keep), budget,
       // The job numbers its runs 1, 2, ... as they start, and only this object starts them.
       number = started_ + 1](const TBackgroundJob::Run& run) {
        const auto progressed = [this, &run, number](const RepairProgress& progress) {
          run.Post([this, number, progress] { emit Progressed(number, progress); });
        };
        return RepairPuzzle(grid, costs, {.budget = budget, .cancel = run.CancelFlag()},
                            {.keep = keep, .progress = progressed});
      },
      [this](int number, const RepairReport& report) { emit Finished(number, report); });
  started_ = repair;
  return repair;
}

void TPuzzleRepairJob::Cancel() { job_->Cancel(); }

}  // namespace talvek
