#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace talvek {

// Work off the GUI thread, so that the window never waits for it: runs, one after another in the
// order they were started, on one worker thread of this object's own. Each run ends on this
// object's thread (the GUI thread): with its result, or with the message of what it threw.
//
//   job->Start([=](const TBackgroundJob::Run& run) { return Solve(puzzle, run.CancelFlag()); },
//              [this](int number, SolveReport report) { Show(number, report); });
//   connect(job, &TBackgroundJob::Failed, this, [this](int number, const QString& message) { ... });
//
// Start and Cancel are called on this object's thread. Nothing here waits for a run but the
// destructor, which cancels them first.
class TBackgroundJob : public QObject {
  Q_OBJECT

 public:
  // What a run's work sees of its run, on the worker thread.
  class Run {
   public:
    // Set once the run is cancelled: for the solver's and the repair's cancel option.
    const std::atomic<bool>* CancelFlag() const { return cancel_.get(); }
    bool Cancelled() const { return *cancel_; }
    // Runs `step` on the GUI thread, unless the run is cancelled by then: for news of its
    // progress. Steps come in the order posted, and before the run's end.
    void Post(std::function<void()> step) const;

   private:
    friend class TBackgroundJob;
    Run(TBackgroundJob* job, std::shared_ptr<std::atomic<bool>> cancel) : job_(job), cancel_(std::move(cancel)) {}
    TBackgroundJob* job_;
    std::shared_ptr<std::atomic<bool>> cancel_;
  };

  explicit TBackgroundJob(QObject* parent = nullptr);
  // Cancels every run and waits for the one under way; runs not yet begun are dropped. Its owner
  // lives as long as the window, so this waits only as the application ends.
  ~TBackgroundJob() override;
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Cancels the runs before and starts work(run) once they have ended; returns its number, 1 for
  // the first run. What the work returns goes to done(number, result), or done(number) when it
  // returns nothing; what it throws goes to Failed. A cancelled run still ends so, as its work
  // ends with the cancel flag set. The work must use nothing the window may change meanwhile.
  template <typename Work, typename Done>
  int Start(Work work, Done done) {
    return Queue([work = std::move(work), done = std::move(done)](const Run& run, int number) mutable {
      if constexpr (std::is_void_v<std::invoke_result_t<Work&, const Run&>>) {
        work(run);
        return std::function<void()>([done = std::move(done), number]() mutable { done(number); });
      } else {
        return std::function<void()>(
            [done = std::move(done), number, result = work(run)]() mutable { done(number, std::move(result)); });
      }
    });
  }
  // Cancels the latest run, and so every run before.
  void Cancel();

 signals:
  // A run's work threw: what it says (FailureText), on this object's thread.
  void Failed(int run, const QString& message);

 private:
  // Runs the work and returns what is to be done on this object's thread at its end.
  using Task = std::function<std::function<void()>(const Run&, int number)>;
  struct Queued {
    int number;
    Task task;
    std::shared_ptr<std::atomic<bool>> cancel;
  };

  int Queue(Task task);
  void Work();
  void RunOne(Queued& queued);

  int started_ = 0;
  std::shared_ptr<std::atomic<bool>> latestCancel_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Queued> queue_;
  bool stopping_ = false;
  std::thread worker_;  // last, so that it starts after everything it uses
};

}  // namespace talvek
