#include "app/BackgroundJob.h"

#include <exception>

#include "text/FailureText.h"

namespace talvek {

namespace {

// Qt's event queue hands a call from the worker to the GUI thread under locks of its own, which
// the thread sanitizer does not see; this lock around both ends of the hand-off shows it.
std::mutex& HandOff() {
  static std::mutex handOff;
  return handOff;
}

// Runs `call` on `context`'s thread soon; dropped when `context` is deleted first.
void PostTo(QObject* context, std::function<void()> call) {
  const std::lock_guard lock(HandOff());
  QMetaObject::invokeMethod(
      context,
      [call = std::move(call)] {
        { const std::lock_guard handedOver(HandOff()); }
        call();
      },
      Qt::QueuedConnection);
}

}  // namespace

void TBackgroundJob::Run::Post(std::function<void()> step) const {
  // The worker runs only while its job lives, so the job is there to post to.
  PostTo(job_, [cancel = cancel_, step = std::move(step)] {
    if (!*cancel) step();
  });
}

TBackgroundJob::TBackgroundJob(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

TBackgroundJob::~TBackgroundJob() {
  Cancel();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

int TBackgroundJob::Queue(Task task) {
  Cancel();
  latestCancel_ = std::make_shared<std::atomic<bool>>(false);
  const int number = ++started_;
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({number, std::move(task), latestCancel_});
  }
  wake_.notify_one();
  return number;
}

void TBackgroundJob::Cancel() {
  if (latestCancel_) *latestCancel_ = true;
}

void TBackgroundJob::Work() {
  for (;;) {
    Queued queued;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      queued = std::move(queue_.front());
      queue_.pop_front();
    }
    RunOne(queued);
  }
}

void TBackgroundJob::RunOne(Queued& queued) {
  std::function<void()> end;
  try {
    end = queued.task(Run(this, queued.cancel), queued.number);
  } catch (...) {
    end = [this, number = queued.number, message = QString::fromStdString(FailureText(std::current_exception()))] {
      emit Failed(number, message);
    };
  }
  // The work's own copies go here, on the worker, not on the GUI thread.
  queued.task = nullptr;
  PostTo(this, std::move(end));
}

}  // namespace talvek
