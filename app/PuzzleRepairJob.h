#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "repair/PuzzleRepair.h"

namespace talvek {

// Repairs a puzzle on a thread of its own, so that the window goes on meanwhile. Starting a repair
// cancels the one before.
class TPuzzleRepairJob : public QObject {
  Q_OBJECT

 public:
  explicit TPuzzleRepairJob(std::chrono::seconds budget, QObject* parent = nullptr);
  // Cancels the repair and waits for its thread to end.
  ~TPuzzleRepairJob() override;
  TPuzzleRepairJob(const TPuzzleRepairJob&) = delete;
  TPuzzleRepairJob& operator=(const TPuzzleRepairJob&) = delete;

  std::chrono::seconds Budget() const { return budget_; }

  // Cancels the repair before and repairs `grid` with the cells' `costs`; returns the repair's number.
  int Start(Solution grid, std::vector<float> costs);
  // Cancels the repair: it ends at once, with a cancelled report.
  void Cancel();

 signals:
  // Every repair started ends here, on this object's thread; cancelled ones too.
  void Finished(int repair, const talvek::RepairReport& report);

 private:
  void Stop();

  const std::chrono::seconds budget_;
  int started_ = 0;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::thread worker_;
};

}  // namespace talvek
