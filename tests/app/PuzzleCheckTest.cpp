// The verdict on the puzzle page: the check beside the window, its marks, its cancellation.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <random>
#include <string>
#include <vector>

#include "app/CellGrid.h"
#include "app/PuzzleCheck.h"
#include "app/VerdictDisplay.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kMark = TCellGrid::MarkColour;
const QString kChecking = "Проверка…";
const QString kLineText = "Одно решение, логикой, сложность 2 из 10";

// Two answers: the corners on one diagonal or on the other.
const std::vector<std::string> kTwoWays = {"#.", "..", ".#"};
// One answer, but the two lower rows fit three ways each on their own.
const std::vector<std::string> kNeedsAGuess = {"....", "....", "#..#", ".##."};

// 1001 x 1001 pixels, 60 % of them black at random: at coefficient 1 a puzzle that keeps the
// solver busy for far longer than a click takes; at coefficient 200 every cell is filled.
TestPicture Noise() { return Speckled(1001, 5); }

class PuzzleCheckTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Connected after the window's own handler, so this sees what the window made of each end.
    QObject::connect(form->PuzzleCheck1, &TPuzzleCheck::Finished, form.get(), [this](int, const SolveReport& report) {
      ends.push_back({report, Label()->text(), WizardStep});
    });
  }

  QLabel* Label() const { return form->ui->verdict; }
  bool WaitForVerdict() {
    return QTest::qWaitFor([&] { return Label()->text() != kChecking; }, kPatienceMs);
  }
  bool WaitForEnds(std::size_t count) {
    return QTest::qWaitFor([&] { return ends.size() >= count; }, kPatienceMs);
  }
  // Page 3 of the noise at coefficient 1, with its check running.
  void ShowSlowPuzzle() {
    Click(form->ui->Next);
    ChoosePicture(WritePicture("noise.bmp", Noise()));
    form->ui->SpinEdit1->setValue(1);
    Click(form->ui->Next);
    ASSERT_EQ(WizardStep, 3);
    ASSERT_EQ(Label()->text(), kChecking);
  }

  // Each check's end: its report, and the label and the wizard step right after the window had it.
  struct End {
    SolveReport report;
    QString label;
    int step;
  };
  std::vector<End> ends;
};

struct VerdictCase {
  const char* name;
  std::vector<std::string> cells;
  QString text;
  QString hintPart;
};

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class VerdictLabelTest : public PuzzleCheckTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictLabelTest, ShowsTheVerdictWithItsMeaningAsTooltip) {
  EXPECT_FALSE(Label()->isVisible()) << "not on the welcome page";
  Click(form->ui->Next);
  EXPECT_FALSE(Label()->isVisible()) << "not on the picture page";
  ChoosePicture(WritePicture("picture.bmp", PictureOfCells(GetParam().cells)));
  Click(form->ui->Next);
  ASSERT_EQ(WizardStep, 3);
  EXPECT_TRUE(Label()->isVisible());
  ASSERT_TRUE(WaitForVerdict());
  EXPECT_EQ(Label()->text(), GetParam().text);
  EXPECT_TRUE(Label()->toolTip().contains(GetParam().hintPart)) << Label()->toolTip().toStdString();
  EXPECT_EQ(Label()->toolTipDuration(), 4000);

  Click(form->ui->Back);
  EXPECT_FALSE(Label()->isVisible()) << "not on the picture page";
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, VerdictLabelTest,
    ::testing::Values(VerdictCase{"line", {"#.#", ".#."}, kLineText, "без догадок"},
                      VerdictCase{"mult", kTwoWays, "Несколько решений: 4 спорные клетки", "два ответа различаются"},
                      VerdictCase{"branch", kNeedsAGuess, "Одно решение, с догадками, сложность 8 из 10",
                                  "придётся угадывать"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Probe {
  std::string what;
  int x, y;
  QRgb colour;
};

TEST_F(PuzzleCheckTest, TwoAnswersMarkTheCellsWhereTheyDiffer) {
  ShowPuzzle(PictureOfCells(kTwoWays));
  ASSERT_TRUE(WaitForVerdict());
  const QImage view = View();
  // 2 x 3 cells of 305 div 4 - 1 = 75 pixels; the four corners differ, the middle row does not.
  const Probe probes[] = {
      {"filled corner 0,0: frame", 0, 0, kMark},
      {"filled corner 0,0: frame, far corner", 74, 74, kMark},
      {"filled corner 0,0: inside the frame", 1, 1, kBlue},
      {"filled corner 0,0: middle", 37, 37, kBlue},
      {"line right of cell 0,0", 75, 37, kSilver},
      {"empty corner 1,0: frame", 76, 0, kMark},
      {"empty corner 1,0: frame, far corner", 150, 74, kMark},
      {"empty corner 1,0: middle", 113, 37, Background()},
      {"middle row 0,1", 0, 76, Background()},
      {"middle row 1,1", 150, 150, Background()},
      {"filled corner 1,2: frame", 76, 152, kMark},
      {"filled corner 1,2: middle", 113, 189, kBlue},
  };
  for (const Probe& p : probes) EXPECT_EQ(view.pixel(p.x, p.y), p.colour) << p.what;

  Click(form->ui->Back);
  Click(form->ui->Next);
  EXPECT_EQ(View().pixel(0, 0), kBlue) << "a new conversion shows no marks of the old verdict";
}

TEST_F(PuzzleCheckTest, AGuessMarksTheCellsLineLogicLeavesOpen) {
  ShowPuzzle(PictureOfCells(kNeedsAGuess));
  ASSERT_TRUE(WaitForVerdict());
  const QImage view = View();
  // 4 x 4 cells of 305 div 5 - 1 = 60 pixels; line logic settles the upper two rows only.
  const Probe probes[] = {
      {"open filled cell 0,2: frame", 0, 122, kMark},   {"open filled cell 0,2: middle", 30, 152, kBlue},
      {"open empty cell 1,2: frame", 61, 181, kMark},   {"open empty cell 1,2: middle", 91, 152, Background()},
      {"open filled cell 2,3: frame", 122, 183, kMark}, {"open filled cell 2,3: middle", 152, 213, kBlue},
      {"settled cell 0,1", 0, 61, Background()},        {"settled cell 3,0", 240, 30, Background()},
  };
  for (const Probe& p : probes) EXPECT_EQ(view.pixel(p.x, p.y), p.colour) << p.what;
}

TEST_F(PuzzleCheckTest, BackCancelsASlowCheckAndThePageChangesAtOnce) {
  ShowSlowPuzzle();
  // The window goes on while the check runs.
  bool ticked = false;
  QTimer::singleShot(0, form.get(), [&] { ticked = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, kPatienceMs));
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(Label()->text(), kChecking);

  Click(form->ui->Back);
  EXPECT_EQ(WizardStep, 2);
  EXPECT_TRUE(form->ui->list2->isVisible());
  EXPECT_FALSE(Label()->isVisible());
  ASSERT_TRUE(WaitForEnds(1));
  EXPECT_TRUE(ends[0].report.cancelled) << "ended by Back, not by its budget";
  EXPECT_FALSE(Label()->isVisible());
}

TEST_F(PuzzleCheckTest, ASlowCheckCountsItsSecondsAndOffersALongerOneAfterUnknown) {
  ShowSlowPuzzle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text() == CheckingText(std::chrono::seconds(1)); }, kPatienceMs));
  ASSERT_TRUE(WaitForEnds(1));
  EXPECT_EQ(ends[0].report.verdict, Verdict::UNKNOWN);
  EXPECT_FALSE(ends[0].report.cancelled);
  EXPECT_EQ(Label()->text(), CheckLongerText(std::chrono::seconds(10), std::chrono::seconds(60)));
  EXPECT_EQ(Label()->textFormat(), Qt::RichText);

  // The link starts the longer check, beside the window like the first, and Back cancels it.
  emit Label()->linkActivated("longer");
  EXPECT_EQ(Label()->text(), kChecking);
  EXPECT_EQ(Label()->textFormat(), Qt::PlainText);
  Click(form->ui->Back);
  ASSERT_TRUE(WaitForEnds(2));
  EXPECT_TRUE(ends[1].report.cancelled) << "ended by Back, not by its budget";
  EXPECT_FALSE(Label()->isVisible());
}

TEST_F(PuzzleCheckTest, ANewConversionCancelsTheOldCheckWhoseLateVerdictIsNeverShown) {
  ShowSlowPuzzle();
  // Nothing is processed between the clicks: the old check ends while the new puzzle is in view.
  Click(form->ui->Back);
  form->ui->SpinEdit1->setValue(200);
  Click(form->ui->Next);
  ASSERT_EQ(WizardStep, 3);
  ASSERT_TRUE(WaitForEnds(2));
  EXPECT_TRUE(ends[0].report.cancelled);
  EXPECT_EQ(ends[0].step, 3);
  EXPECT_EQ(ends[0].label, kChecking) << "the old puzzle's verdict is not the new one's";
  EXPECT_EQ(ends[1].report.verdict, Verdict::LINE) << "5 x 5 filled cells";
  EXPECT_EQ(Label()->text(), "Всё закрашено: см. «Белый от», закраску. Логикой, 1 из 10");
  EXPECT_TRUE(Label()->toolTip().contains("уменьшите «Белый от»")) << Label()->toolTip().toStdString();
}

TEST_F(PuzzleCheckTest, SaveWorksWhileTheCheckRuns) {
  ShowSlowPuzzle();
  SaveAs(ToQString(folder / "noise"));
  EXPECT_EQ(std::filesystem::file_size(folder / "noise.jcp"), 1001u * 1003u);
  EXPECT_EQ(WizardStep, 3);
  // The window is then closed, most likely with the check still running: it is cancelled and waited for.
}

// A cell of 2 pixels has no room for a frame inside: it goes on the lines around the cell.
// Scaled below a pixel a cell, a marked cell is one dot.
TEST(CellGridMarksTest, FramesFitTheCellSize) {
  struct Case {
    int cellSize;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {4,
       {{"frame", 5, 5, kMark},
        {"frame, far corner", 8, 8, kMark},
        {"inside", 6, 6, kBlue},
        {"inside, far corner", 7, 7, kBlue},
        {"line after", 9, 6, kSilver},
        {"line before", 4, 6, kSilver}}},
      {2,
       {{"line before", 2, 3, kMark},
        {"line above", 3, 2, kMark},
        {"line after", 5, 4, kMark},
        {"line below, far corner", 5, 5, kMark},
        {"cell", 3, 3, kBlue},
        {"cell, far corner", 4, 4, kBlue},
        {"line beside the unmarked cell 0,0", 2, 0, kSilver}}},
  };
  // 3 x 3 cells, all filled; the middle one marked.
  QImage cells(3, 3, QImage::Format_Indexed8);
  cells.setColorTable({qRgba(0, 0, 0, 0), kBlue});
  cells.fill(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellSize);
    TCellGrid grid;
    grid.resize(305, 305);
    grid.ShowCells(cells, c.cellSize);
    grid.ShowMarks({{1, 1}});
    const QImage view = grid.grab().toImage();
    for (const Probe& p : c.probes) EXPECT_EQ(view.pixel(p.x, p.y), p.colour) << p.what;
  }
}

// Scaled below a pixel a cell, a marked cell still covers 3 x 3 pixels: a ring around the pixel
// its middle falls in.
TEST(CellGridMarksTest, ScaledDownMarksAreRingsOfThreeByThree) {
  // 610 x 610 cells, none filled, in 305 x 305 pixels.
  QImage cells(610, 610, QImage::Format_Indexed8);
  cells.setColorTable({qRgba(0, 0, 0, 0), kBlue});
  cells.fill(0);
  TCellGrid grid;
  grid.resize(305, 305);
  grid.ShowCells(cells, 0);
  grid.ShowMarks({{100, 201}});
  const QImage view = grid.grab().toImage();
  for (int y = 99; y <= 101; ++y)
    for (int x = 49; x <= 51; ++x) EXPECT_EQ(view.pixel(x, y) == kMark, x != 50 || y != 100) << x << ", " << y;
  for (const QPoint beside : {QPoint(48, 100), QPoint(52, 100), QPoint(50, 98), QPoint(50, 102)})
    EXPECT_NE(view.pixel(beside), kMark) << beside.x() << ", " << beside.y();
}

}  // namespace
}  // namespace talvek::test
