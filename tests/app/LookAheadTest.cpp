// Page 2 ahead of Next: which coefficients give one answer by logic alone, the cells in the
// preview, the fill share and the trimming of empty edges.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <vector>

#include "app/CellsPreview.h"
#include "app/CoefficientLine.h"
#include "app/CoefficientScan.h"
#include "nonogram/PuzzleSolver.h"
#include "puzzle/CoefficientScan.h"
#include "puzzle/GridPuzzle.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

class LookAheadTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Click(form->ui->Next);
  }

  bool ScanEnded() const {
    return QTest::qWaitFor([&] { return !form->CoefficientScan1->Busy(); }, kPatienceMs);
  }
  QImage Preview() const { return form->ui->Image2->pixmap().toImage(); }
  bool PreviewPixelBecomes(QPoint at, QRgb colour) const {
    return QTest::qWaitFor([&] { return Preview().pixel(at) == colour; }, kPatienceMs);
  }
};

// The coefficients whose conversion, through the program's grid, line logic alone solves.
std::vector<int> LineCoefficients(const std::filesystem::path& file, int chosen, int width, int height) {
  std::vector<int> good;
  for (const int k : CoefficientsAround(chosen, width, height)) {
    ConvertPicture(k, file);
    if (SolveNonogram(PuzzleOfPicture(PuzzleGrid, file)).verdict == Verdict::LINE) good.push_back(k);
  }
  std::sort(good.begin(), good.end());
  return good;
}

// Where the mouse turns into a hand over the label: its first link in reading order.
std::optional<QPoint> FirstLink(QLabel* label) {
  for (int y = 1; y < label->height(); y += 2)
    for (int x = 1; x < label->width(); x += 2) {
      QTest::mouseMove(label, {x, y});
      if (label->cursor().shape() == Qt::PointingHandCursor) return QPoint(x, y);
    }
  return std::nullopt;
}

TEST_F(LookAheadTest, LineNamesTheCoefficientsWithOneAnswerAndAClickChoosesOne) {
  // Two black squares on a diagonal: two answers while each has cells of its own, one answer
  // once a single cell covers them.
  TestPicture picture(60, 60);
  picture.Fill(0, 0, 30, 30, kBlack);
  picture.Fill(30, 30, 30, 30, kBlack);
  const auto file = WritePicture("diagonal.bmp", picture);
  ChoosePicture(file);
  EXPECT_TRUE(form->ui->goodCoefficients->isVisible());
  ASSERT_TRUE(ScanEnded());
  const std::vector<int> expected = LineCoefficients(file, 10, 60, 60);
  ASSERT_FALSE(expected.empty());
  EXPECT_LT(expected.size(), 60u) << "some coefficients give two answers";
  EXPECT_EQ(form->CoefficientScan1->Good(), expected);
  EXPECT_EQ(form->ui->goodCoefficients->text(), GoodCoefficientsText(expected, false));
  EXPECT_EQ(WizardStep, 2) << "the page stays as it was";

  const std::optional<QPoint> link = FirstLink(form->ui->goodCoefficients);
  ASSERT_TRUE(link);
  QTest::mouseClick(form->ui->goodCoefficients, Qt::LeftButton, {}, *link);
  EXPECT_EQ(form->ui->SpinEdit1->value(), expected.front());
  EXPECT_EQ(form->ui->size->text(), QStringLiteral("%1x%1").arg(60 / expected.front()));
}

TEST(CoefficientLineTest, TextJoinsRunsAndSaysWhenMoreMayCome) {
  EXPECT_EQ(GoodCoefficientsText({}, false), "Одно решение логикой: нет");
  EXPECT_EQ(GoodCoefficientsText({}, true), "Одно решение логикой: …");
  EXPECT_EQ(GoodCoefficientsText({5, 7, 11, 12}, false),
            "Одно решение логикой: <a href=\"5\">5</a>, <a href=\"7\">7</a>, <a href=\"11\">11</a>–<a "
            "href=\"12\">12</a>");
  EXPECT_EQ(GoodCoefficientsText({3, 4, 5}, true), "Одно решение логикой: <a href=\"3\">3</a>–<a href=\"5\">5</a>…");
}

TEST(CoefficientScanTest, CoefficientsAroundTheChosenOneNearestFirst) {
  // 3000 pixels: every grid from k = 15 on fits 200 x 200; below, only the chosen one's neighbours.
  EXPECT_EQ(CoefficientsAround(10, 3000, 3000).front(), 10);
  const std::vector<int> around = CoefficientsAround(10, 3000, 3000);
  EXPECT_EQ(std::vector<int>(around.begin(), around.begin() + 5), (std::vector<int>{10, 9, 11, 8, 12}));
  EXPECT_EQ(around.size(), 11u + (200 - 15));
  EXPECT_EQ(CoefficientsAround(3, 20, 8), (std::vector<int>{3, 2, 4, 1, 5, 6, 7, 8}));  // none without cells
  EXPECT_EQ(CoefficientsAround(1, 2000, 10).front(), 2) << "a grid over 1001 columns is not checked";
}

TEST_F(LookAheadTest, CellsInThePreviewFollowTheCoefficientAndTheFillShare) {
  TestPicture picture(100, 80);
  picture.Fill(0, 0, 30, 20, kBlack);
  picture.Fill(75, 0, 1, 80, kBlack);  // a tenth of each block it crosses
  ChoosePicture(WritePicture("line.bmp", picture));
  const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  EXPECT_EQ(Preview().pixel(5, 5), black);

  form->ui->CheckBox1->click();
  ASSERT_TRUE(PreviewPixelBecomes({5, 5}, blue));
  EXPECT_EQ(Preview().pixel(72, 45), white) << "the line's cells stay empty at half";
  form->ui->SpinEdit3->setValue(5);
  ASSERT_TRUE(PreviewPixelBecomes({72, 45}, blue)) << "a share below a tenth keeps the line";
  QTest::keyClick(form->ui->SpinEdit1, Qt::Key_Up);  // 11: cells end at 99 x 77
  ASSERT_TRUE(PreviewPixelBecomes({25, 19}, blue)) << "the cell of 22..32 is dark enough at 5 %";
  EXPECT_EQ(Preview().pixel(99, 79), white) << "beyond the last whole block the picture shows";

  form->ui->CheckBox1->click();
  EXPECT_EQ(Preview().pixel(5, 5), black);
}

TEST_F(LookAheadTest, FillShareAndTrimReachTheConversion) {
  TestPicture picture(100, 80);
  picture.Fill(20, 10, 20, 20, kBlack);  // cells 2..3 x 1..2
  picture.Fill(75, 0, 1, 80, kBlack);    // column 7, a tenth of each block
  ChoosePicture(WritePicture("margins.bmp", picture));
  const struct {
    int fill;
    bool trim;
    int cols, rows;
  } cases[] = {{50, false, 10, 8}, {50, true, 2, 2}, {5, true, 6, 8}};
  for (const auto& c : cases) {
    form->ui->SpinEdit3->setValue(c.fill);
    form->ui->CheckBox2->setChecked(c.trim);
    Click(form->ui->Next);
    ASSERT_EQ(WizardStep, 3);
    EXPECT_EQ(PuzzleGrid.Cols, c.cols) << c.fill << " " << c.trim;
    EXPECT_EQ(PuzzleGrid.Rows, c.rows) << c.fill << " " << c.trim;
    EXPECT_FALSE(form->ui->CheckBox1->isVisible()) << "page 2's boxes stay on page 2";
    Click(form->ui->Back);
    EXPECT_TRUE(form->ui->CheckBox2->isVisible());
  }
  EXPECT_EQ(PuzzleGrid.Cells[5][3], 1) << "the line's column, 2 from the trimmed left edge";
}

}  // namespace
}  // namespace talvek::test
