#include "app/PuzzleCheck.h"

#include "app/BackgroundJob.h"

namespace talvek {

TPuzzleCheck::TPuzzleCheck(QObject* parent) : QObject(parent), job_(new TBackgroundJob(this)) {
  connect(job_, &TBackgroundJob::Failed, this, &TPuzzleCheck::Failed);
}

int TPuzzleCheck::Start(Solution goal, std::chrono::seconds budget) {
  return job_->Start(
      [goal = std::move(goal), budget](const TBackgroundJob::Run& run) {
        return SolveNonogram(NonogramOf(goal), {.budget = budget, .cancel = run.CancelFlag()});
      },
      [this](int check, const SolveReport& report) { emit Finished(check, report); });
}

void TPuzzleCheck::Cancel() { job_->Cancel(); }

}  // namespace talvek
