// Work off the GUI thread: its ends on the GUI thread in order, its failures as messages, its
// cancel, its news of progress, and a destructor that does not wait for a cancelled run's end.

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/BackgroundJob.h"
#include "tests/app/Patience.h"

namespace talvek::test {
namespace {

// Until the run is cancelled: the work of a long check.
void WaitForCancel(const TBackgroundJob::Run& run) {
  while (!run.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// One entry per callback that reached the test: a result, a failure, or a posted step, which is
// entered as run 0. `onGuiThread` is measured inside the callback, except where a test for work
// without a result enters true itself.
struct End {
  int run;
  std::string what;  // the result, or "failed: " and the message
  bool onGuiThread;
};

class BackgroundJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Failures go into the same list as results, so a test can check their order relative to each
    // other. With the job as context too, the connection ends with it.
    QObject::connect(job.get(), &TBackgroundJob::Failed, job.get(), [this](int run, const QString& message) {
      ends.push_back({run, "failed: " + message.toStdString(), OnGuiThread()});
    });
  }
  static bool OnGuiThread() { return QThread::currentThread() == qApp->thread(); }
  // The list has no lock: it relies on every callback running on the GUI thread, which
  // `onGuiThread` lets the tests check.
  std::function<void(int, const std::string&)> Record() {
    return [this](int run, const std::string& result) { ends.push_back({run, result, OnGuiThread()}); };
  }
  int StartReturning(std::string result) {
    return job->Start([result](const TBackgroundJob::Run&) { return result; }, Record());
  }
  // qWaitFor keeps the event loop turning, so ends queued for the GUI thread can arrive; a plain
  // sleep would block them.
  bool WaitForEnds(std::size_t count) {
    return QTest::qWaitFor([&] { return ends.size() >= count; }, kPatienceMs);
  }

  // Declared before the job, so destroyed after it: callbacks that hold `this` don't outlive the
  // list while the job exists.
  std::vector<End> ends;
  std::unique_ptr<TBackgroundJob> job = std::make_unique<TBackgroundJob>();
};

TEST_F(BackgroundJobTest, WhatTheWorkThrowsBecomesItsMessageOnTheGuiThread) {
  struct Case {
    std::function<void()> fail;
    std::string message;
  };
  // The last case throws an int, which has no what() to quote, so a general message is expected.
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, "failed: Не хватило памяти."},
      {[] { throw std::runtime_error("Файл «a.pdf» не записан."); }, "failed: Файл «a.pdf» не записан."},
      {[] { throw 7; }, "failed: Непредвиденная ошибка."},
  };
  // Nothing waits between the starts, so a later one may cancel a run before its work throws. The
  // work ignores the cancel, and its failure is still expected.
  for (const Case& c : cases)
    job->Start(
        [fail = c.fail](const TBackgroundJob::Run&) -> std::string {
          fail();
          return {};
        },
        Record());
  StartReturning("after the failures");
  ASSERT_TRUE(WaitForEnds(4));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ends[i].run, int(i) + 1);
    EXPECT_EQ(ends[i].what, cases[i].message);
    EXPECT_TRUE(ends[i].onGuiThread);
  }
  EXPECT_EQ(ends[3].what, "after the failures") << "the worker goes on after a failure";
}

TEST_F(BackgroundJobTest, StartingCancelsTheRunBeforeAndTheyEndInOrder) {
  // Start returns while the first run waits: the GUI thread never waits for it.
  const int first = job->Start(
      [](const TBackgroundJob::Run& run) {
        // This work can return only once cancelled, so its end shows that the second Start
        // cancelled it.
        WaitForCancel(run);
        return std::string("cancelled");
      },
      Record());
  const int second = StartReturning("second");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  ASSERT_TRUE(WaitForEnds(2));
  EXPECT_EQ(ends[0].run, 1);
  EXPECT_EQ(ends[0].what, "cancelled");
  EXPECT_EQ(ends[1].run, 2);
  EXPECT_EQ(ends[1].what, "second");
}

TEST_F(BackgroundJobTest, CancelEndsTheLatestRun) {
  job->Start(
      [](const TBackgroundJob::Run& run) {
        WaitForCancel(run);
        return std::string("cancelled");
      },
      Record());
  // No other Start follows here, so only this call can release the work. A cancelled run still
  // delivers its result.
  job->Cancel();
  ASSERT_TRUE(WaitForEnds(1));
  EXPECT_EQ(ends[0].what, "cancelled");
}

TEST_F(BackgroundJobTest, StepsArriveInOrderBeforeTheEndAndNotOnceCancelled) {
  std::atomic<bool> posted = false;
  job->Start(
      [&](const TBackgroundJob::Run& run) {
        for (const char* step : {"step 1", "step 2"})
          run.Post([this, step] { ends.push_back({0, step, OnGuiThread()}); });
        posted = true;
        // Holds the worker until the cancel, so that the third step is certainly posted after it.
        WaitForCancel(run);
        run.Post([this] { ends.push_back({0, "step after the cancel", OnGuiThread()}); });
        return std::string("end");
      },
      Record());
  // Both steps must have arrived before the cancel, or it could overtake them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 2; }, kPatienceMs));
  EXPECT_TRUE(posted);
  job->Cancel();
  ASSERT_TRUE(WaitForEnds(3));
  // The late step was posted before the work returned, so if delivered it would stand ahead of
  // "end" and make the count 4.
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].what, "step 1");
  EXPECT_EQ(ends[1].what, "step 2");
  EXPECT_TRUE(ends[1].onGuiThread);
  EXPECT_EQ(ends[2].what, "end");
}

// The runs' ends still queued are dropped with the job; its destructor cancels the run under way.
TEST_F(BackgroundJobTest, DeletedWhileRunsGoOnItCancelsThemAndNothingArrives) {
  std::atomic<bool> began = false;
  job->Start(
      [&](const TBackgroundJob::Run& run) {
        began = true;
        WaitForCancel(run);
        return std::string("cancelled");
      },
      Record());
  // Makes sure the first run is under way, not merely queued, when the job goes. It also puts the
  // work's last use of the local `began` behind it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return began.load(); }, kPatienceMs));
  StartReturning("cancelled before it began");
  job->Start([](const TBackgroundJob::Run& run) { WaitForCancel(run); },
             [this](int run) {
               ends.push_back({run, "void", true});
             });
  job.reset();
  // Gives anything still queued its chance to arrive; without this an empty list would prove
  // nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(ends.empty());
}

TEST_F(BackgroundJobTest, WorkThatReturnsNothingEndsWithItsNumber) {
  // A plain bool is enough: it is read only after the run's end has come through the event queue,
  // which follows the write.
  bool ran = false;
  job->Start([&](const TBackgroundJob::Run&) { ran = true; }, [this](int run) { ends.push_back({run, "void", true}); });
  ASSERT_TRUE(WaitForEnds(1));
  EXPECT_TRUE(ran);
  EXPECT_EQ(ends[0].run, 1);
}

}  // namespace
}  // namespace talvek::test
