// What the puzzle page makes of a check or a repair that failed on its worker (no memory left,
// say): the error box with the failure's message, and a page that goes on. The worker's side,
// an exception turned into the message, is BackgroundJobTest's.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/PuzzleCheck.h"
#include "app/PuzzleRepairJob.h"
#include "app/VerdictDisplay.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

const QString kNoMemory = "Не хватило памяти.";

class BackgroundFailureTest : public WindowTest {
 protected:
  QLabel* Label() const { return form->ui->verdict; }
  // The error box the failure brings up, read and closed.
  SeenBox BoxOf(const std::function<void()>& fail) {
    const MessageBoxAnswer answer;
    fail();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.Seen().shown; }, kPatienceMs));
    EXPECT_TRUE(BackToTheWindow());
    return answer.Seen();
  }
};

TEST_F(BackgroundFailureTest, AFailedCheckSaysWhyAndStopsWaiting) {
  // 1001 x 1001 noise at coefficient 1: its check, the page's first, runs for seconds.
  form->ui->SpinEdit1->setValue(1);
  ShowPuzzle(Speckled(1001, 5));
  ASSERT_EQ(Label()->text(), CheckingText());

  const SeenBox box = BoxOf([&] { emit form->PuzzleCheck1->Failed(1, kNoMemory); });
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.text, kNoMemory);
  EXPECT_FALSE(Label()->isVisible()) << "no verdict is coming";
  EXPECT_FALSE(form->ui->Button3->isEnabled());
  EXPECT_EQ(WizardStep, 3);
}

TEST_F(BackgroundFailureTest, AFailedRepairSaysWhyAndTheCheckComesBack) {
  // Checked in a moment, but far from a quick repair.
  form->ui->SpinEdit1->setValue(1);
  ShowPuzzle(Speckled(80, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text() != CheckingText(); }, kPatienceMs));
  const QString verdict = Label()->text();
  ASSERT_TRUE(form->ui->Button3->isEnabled()) << verdict.toStdString();
  Click(form->ui->Button3);

  const SeenBox box = BoxOf([&] { emit form->PuzzleRepair1->Failed(1, kNoMemory); });
  EXPECT_EQ(box.text, kNoMemory);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text() == verdict; }, kPatienceMs));
  EXPECT_TRUE(form->ui->Button3->isEnabled()) << "the repair can be asked for again";
}

// A failure of a check the page no longer waits for is not shown.
TEST_F(BackgroundFailureTest, AFailureOfAnOldCheckIsNotShown) {
  form->ui->SpinEdit1->setValue(1);
  ShowPuzzle(Speckled(1001, 5));
  Click(form->ui->Back);
  Click(form->ui->Next);
  ASSERT_EQ(Label()->text(), CheckingText());
  const MessageBoxAnswer answer;
  emit form->PuzzleCheck1->Failed(1, kNoMemory);
  QCoreApplication::processEvents();
  EXPECT_FALSE(answer.Seen().shown);
  EXPECT_EQ(Label()->text(), CheckingText());
}

}  // namespace
}  // namespace talvek::test
