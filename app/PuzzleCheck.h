#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// Checks puzzles with the solver on a thread of its own, one after another, so that the
// window never waits for it. Starting a check cancels the one before.
class TPuzzleCheck : public QObject {
  Q_OBJECT

 public:
  explicit TPuzzleCheck(std::chrono::seconds budget, QObject* parent = nullptr);
  // Cancels the latest check and waits for the thread to end.
  ~TPuzzleCheck() override;
  TPuzzleCheck(const TPuzzleCheck&) = delete;
  TPuzzleCheck& operator=(const TPuzzleCheck&) = delete;

  std::chrono::seconds Budget() const { return budget_; }

  // Cancels the check before and checks the puzzle of `goal`; returns the new check's number.
  int Start(Solution goal);
  // The same with a budget of its own.
  int Start(Solution goal, std::chrono::seconds budget);
  // Cancels the latest check: it ends at once, with a cancelled report.
  void Cancel();

 signals:
  // Every check started ends here, in order, on this object's thread; cancelled ones too.
  void Finished(int check, const talvek::SolveReport& report);

 private:
  struct Job {
    int check = 0;
    Solution goal;
    std::chrono::seconds budget{0};
    std::shared_ptr<std::atomic<bool>> cancel;
  };

  void Work();

  const std::chrono::seconds budget_;
  int started_ = 0;
  std::shared_ptr<std::atomic<bool>> latestCancel_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;  // last, so that it starts after everything it uses
};

}  // namespace talvek
