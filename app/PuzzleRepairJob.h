#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

#include "repair/PuzzleRepair.h"

namespace talvek {

class TBackgroundJob;

// Repairs a puzzle in the background (TBackgroundJob), so that the window goes on meanwhile.
// Starting a repair cancels the one before.
class TPuzzleRepairJob : public QObject {
  Q_OBJECT

 public:
  explicit TPuzzleRepairJob(QObject* parent = nullptr);

  // Cancels the repair before and repairs `grid` with the cells' `costs`, never flipping the cells
  // `keep` marks (row by row; empty for none), within `budget`; returns the repair's number.
  int Start(Solution grid, std::vector<float> costs, std::vector<std::uint8_t> keep, std::chrono::seconds budget);
  // Cancels the repair: it ends soon, with a cancelled report.
  void Cancel();

 signals:
  // Every repair started ends here or in Failed, on this object's thread; cancelled ones too.
  void Finished(int repair, const talvek::RepairReport& report);
  // How far the repair has got, as it goes: when it starts and after each flip.
  void Progressed(int repair, const talvek::RepairProgress& progress);
  // The repair could not be done: what stopped it (no memory left, for one).
  void Failed(int repair, const QString& message);

 private:
  TBackgroundJob* job_;
  int started_ = 0;  // the number of the repair started last, as the job counts them
};

}  // namespace talvek
