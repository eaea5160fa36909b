#include "app/CoefficientScan.h"

#include "app/BackgroundJob.h"
#include "puzzle/CoefficientScan.h"

namespace talvek {

TCoefficientScan::TCoefficientScan(std::chrono::seconds budget, QObject* parent)
    : QObject(parent), budget_(budget), job_(new TBackgroundJob(this)) {
  // A picture that cannot be read is for Next to report; the line then says what it knows.
  connect(job_, &TBackgroundJob::Failed, this, [this](int scan, const QString&) { Ended(scan); });
}

void TCoefficientScan::Start(const std::filesystem::path& picture, const CellRule& rule, int chosen, int width,
                             int height) {
  if (picture != picture_ || rule != rule_) {
    known_.clear();
    picture_ = picture;
    rule_ = rule;
  }
  std::vector<int> coefficients;
  for (const int k : CoefficientsAround(chosen, width, height))
    if (!known_.contains(k)) coefficients.push_back(k);
  busy_ = !coefficients.empty();
  if (!busy_) {
    Cancel();
    emit Changed();
    return;
  }
  shownScan_ = job_->Start(
      [this, picture, rule, coefficients, budget = budget_](const TBackgroundJob::Run& run) {
        for (const int k : coefficients) {
          if (run.Cancelled()) return;
          const SolveReport report = CheckCoefficient(k, picture, rule, {.budget = budget, .cancel = run.CancelFlag()});
          const bool good = report.verdict == Verdict::LINE;
          // Posted steps of a cancelled scan are dropped, so a verdict lands only with its own picture and rule.
          run.Post([this, k, good] {
            known_[k] = good;
            emit Changed();
          });
        }
      },
      [this](int scan) { Ended(scan); });
  emit Changed();
}

void TCoefficientScan::Cancel() {
  job_->Cancel();
  shownScan_ = 0;
  busy_ = false;
}

void TCoefficientScan::Ended(int scan) {
  if (scan != shownScan_) return;
  busy_ = false;
  emit Changed();
}

std::vector<int> TCoefficientScan::Good() const {
  std::vector<int> good;
  for (const auto& [k, isGood] : known_)
    if (isGood) good.push_back(k);
  return good;
}

}  // namespace talvek
