// Next and Back between the pages, and the puzzle view's cell size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/CellGrid.h"
#include "app/Messages.h"
#include "puzzle/ConvertPicture.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

struct WizardState {
  int step;
  bool page1, page2, page3;
  bool backEnabled, nextEnabled, saveShown;
  friend bool operator==(const WizardState&, const WizardState&) = default;
};

std::ostream& operator<<(std::ostream& out, const WizardState& s) {
  return out << "step " << s.step << " pages " << s.page1 << s.page2 << s.page3 << " back " << s.backEnabled << " next "
             << s.nextEnabled << " save " << s.saveShown;
}

constexpr WizardState kWelcome{1, true, false, false, false, true, false};
constexpr WizardState kPicture{2, false, true, false, true, true, false};
constexpr WizardState kPuzzle{3, false, false, true, true, false, true};

class WizardFlowTest : public WindowTest {
 protected:
  WizardState State() const {
    return {WizardStep,
            form->ui->list1->isVisible(),
            form->ui->list2->isVisible(),
            form->ui->list3->isVisible(),
            form->ui->Back->isEnabled(),
            form->ui->Next->isEnabled(),
            form->ui->Button2->isVisible()};
  }
};

TEST_F(WizardFlowTest, NextAndBackWalkThePagesWithTheirButtons) {
  const auto picture = WritePicture("p.bmp", TestPicture(100, 80));
  struct Move {
    std::string what;
    std::function<void()> act;
    WizardState after;
  };
  const std::vector<Move> moves = {
      {"start", [] {}, kWelcome},
      {"Next", [&] { Click(form->ui->Next); }, kPicture},
      {"Back", [&] { Click(form->ui->Back); }, kWelcome},
      {"Back called on page 1", [&] { form->BackClick(); }, kWelcome},
      {"Next again", [&] { Click(form->ui->Next); }, kPicture},
      {"picture chosen", [&] { ChoosePicture(picture); }, kPicture},
      {"Next converts", [&] { Click(form->ui->Next); }, kPuzzle},
      {"Next called on page 3", [&] { form->NextClick(); }, kPuzzle},
      {"Back", [&] { Click(form->ui->Back); }, kPicture},
      {"Next converts again", [&] { Click(form->ui->Next); }, kPuzzle},
      {"Back twice", [&] { Click(form->ui->Back), Click(form->ui->Back); }, kWelcome},
  };
  for (const Move& move : moves) {
    move.act();
    EXPECT_EQ(State(), move.after) << "after " << move.what;
  }
}

TEST_F(WizardFlowTest, FailedConversionStaysOnThePicturePage) {
  std::string coreMessage;
  try {
    ConvertPicture(10, "");
  } catch (const std::exception& error) {
    coreMessage = error.what();
  }
  ASSERT_FALSE(coreMessage.empty());

  Click(form->ui->Next);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const SeenBox box = ClickAndCloseBox(form->ui->Next);
    ASSERT_TRUE(box.shown) << "attempt " << attempt;
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.title, ApplicationTitle());
    EXPECT_EQ(box.text, WithFullStop(QString::fromStdString(coreMessage)));
    EXPECT_EQ(State(), kPicture) << "attempt " << attempt;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor outlived the conversion";
  }
  Click(form->ui->Back);
  EXPECT_EQ(State(), kWelcome);
}

TEST_F(WizardFlowTest, EachArrivalConvertsAfresh) {
  ChoosePicture(WritePicture("p.bmp", TestPicture(100, 80)));
  Click(form->ui->Next);
  Click(form->ui->Next);
  EXPECT_EQ(PuzzleGrid.Cols, 10);
  EXPECT_EQ(PuzzleGrid.Rows, 8);
  Click(form->ui->Back);
  QTest::keyClick(form->ui->SpinEdit1, Qt::Key_Up);
  Click(form->ui->Next);
  EXPECT_EQ(PuzzleGrid.Cols, 9);
  EXPECT_EQ(PuzzleGrid.Rows, 7);
}

TEST_F(WizardFlowTest, DrawingModeHasNoPageAndOnlyBackLeavesIt) {
  form->ui->RadioButton2->setEnabled(true);
  form->ui->RadioButton2->setChecked(true);
  ASSERT_FALSE(form->ui->RadioButton1->isChecked());

  form->NextClick();
  EXPECT_EQ(State(), (WizardState{4, true, false, false, false, true, false}));
  form->NextClick();
  EXPECT_EQ(WizardStep, 4);
  form->BackClick();
  EXPECT_EQ(State(), kWelcome);
}

TEST(ViewCellSizeTest, LongerSideDecides) {
  struct Case {
    int cols, rows, cell;
  };
  const Case cases[] = {
      {10, 10, 26}, {30, 20, 8}, {20, 30, 8},  {151, 1, 1},      {1, 151, 1},
      {152, 3, 0},  {304, 1, 0}, {305, 1, -1}, {1001, 1001, -1}, {0, 0, 304},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewCellSize(c.cols, c.rows, 305, 305), c.cell) << c.cols << " x " << c.rows;
}

}  // namespace
}  // namespace talvek::test
