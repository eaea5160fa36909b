#pragma once

#include <QObject>
#include <QString>
#include <chrono>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

class TBackgroundJob;

// Checks puzzles with the solver in the background (TBackgroundJob), one after another, so that
// the window never waits for it. Starting a check cancels the one before.
class TPuzzleCheck : public QObject {
  Q_OBJECT

 public:
  explicit TPuzzleCheck(QObject* parent = nullptr);

  // Cancels the check before and checks the puzzle of `goal` within `budget`; returns the new
  // check's number.
  int Start(Solution goal, std::chrono::seconds budget);
  // Cancels the latest check: it ends at once, with a cancelled report.
  void Cancel();

 signals:
  // Every check started ends here or in Failed, in order, on this object's thread; cancelled ones too.
  void Finished(int check, const talvek::SolveReport& report);
  // The check could not be done: what stopped it (no memory left, for one).
  void Failed(int check, const QString& message);

 private:
  TBackgroundJob* job_;
};

}  // namespace talvek
