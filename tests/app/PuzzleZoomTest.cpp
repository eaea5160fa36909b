// The puzzle view zoomed: cells up to 24 pixels with scroll bars, clicks on the cell under the
// mouse, the cell's clues in its tooltip, and areas the repair leaves alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "app/CellGrid.h"
#include "app/RepairDisplay.h"
#include "puzzle/JcpFile.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/SolutionRows.h"

namespace talvek::test {
namespace {

class PuzzleZoomTest : public WindowTest {
 protected:
  TCellGrid* Grid() const { return form->ui->StringGrid1; }
  // Opens a puzzle of `side` x `side` cells, as `talvek FILE` does.
  void OpenSquare(int side) {
    const std::filesystem::path file = folder / "square.jcp";
    const std::string text = PuzzleFileText(ShapesSolution(side, side));
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    form->OpenFile(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->list3->isVisible(); }, kPatienceMs));
  }
  void Wheel(QPoint at, int steps) {
    QWheelEvent wheel(at, Grid()->mapToGlobal(at), {}, QPoint(0, 120 * steps), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid(), &wheel);
  }
  void Keys(QKeyCombination keys) { QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers()); }
  bool ScrollBarsShown() const {
    const QList<QScrollBar*> bars = Grid()->findChildren<QScrollBar*>();
    return bars.size() == 2 && bars[0]->isVisible() && bars[1]->isVisible();
  }
  static int Filled(CellPosition cell) { return PuzzleGrid.Cells[cell.col][cell.row]; }
  static std::vector<std::string> GridRowsOf() {
    std::vector<std::string> rows(std::size_t(PuzzleGrid.Rows), std::string(std::size_t(PuzzleGrid.Cols), '.'));
    for (int row = 0; row < PuzzleGrid.Rows; ++row)
      for (int col = 0; col < PuzzleGrid.Cols; ++col)
        if (Filled({col, row}) == 1) rows[std::size_t(row)][std::size_t(col)] = '#';
    return rows;
  }
};

// 60 cells a side fit the view in cells of 305 div 61 - 1 = 4 pixels: the pixel (x, y) shows cell (x / 5, y / 5).
TEST_F(PuzzleZoomTest, ZoomKeepsTheCellUnderTheMouseAndAClickFlipsIt) {
  OpenSquare(60);
  ASSERT_EQ(Grid()->CellSize(), 4);
  EXPECT_FALSE(ScrollBarsShown());
  const QPoint mouse(52, 203);
  const CellPosition under{52 / 5, 203 / 5};
  Wheel(mouse, 1);
  Wheel(mouse, 1);
  Wheel(mouse, 1);
  EXPECT_EQ(Grid()->CellSize(), 12);
  EXPECT_TRUE(ScrollBarsShown());
  const int before = Filled(under);
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, mouse);
  EXPECT_NE(Filled(under), before);
  // Its mark in view, of at least 3 x 3 pixels around the mouse.
  const QImage view = View();
  const QRgb mark = Filled(under) ? TCellGrid::FilledMarkColour : TCellGrid::EmptiedMarkColour;
  const QPoint middle = Grid()->MiddleOf(under);
  for (const QPoint& offset : {QPoint(-1, -1), QPoint(1, 1), QPoint(0, 0)})
    EXPECT_EQ(view.pixel(middle + offset), mark);

  // The keys zoom around the middle of the view, up to 24 pixels, and Ctrl+0 fits it again.
  for (int step = 0; step < 10; ++step) Keys(Qt::CTRL | Qt::Key_Equal);
  EXPECT_EQ(Grid()->CellSize(), TGridZoom::kLargestCell);
  Keys(Qt::CTRL | Qt::Key_Minus);
  EXPECT_EQ(Grid()->CellSize(), 20);
  Keys(Qt::CTRL | Qt::Key_0);
  EXPECT_EQ(Grid()->CellSize(), 4);
  EXPECT_FALSE(ScrollBarsShown());
  for (int step = 0; step < 10; ++step) Keys(Qt::CTRL | Qt::Key_Minus);
  EXPECT_EQ(Grid()->CellSize(), 4) << "never below the whole puzzle";
}

// 300 cells a side are scaled down at first; zoomed in, a click still finds the cell under it.
TEST_F(PuzzleZoomTest, ALargePuzzleZoomedFromScaledDownFlipsTheCellClicked) {
  OpenSquare(300);
  ASSERT_LT(Grid()->CellSize(), 1);
  const QPoint mouse(150, 150);
  Wheel(mouse, 1);
  Wheel(mouse, 1);
  ASSERT_EQ(Grid()->CellSize(), 2);
  const std::optional<CellPosition> cell = Grid()->CellAt(mouse);
  ASSERT_TRUE(cell);
  // Scaled down, the 300 cells took 305 pixels.
  EXPECT_NEAR(cell->col, 150 * 300 / 305, 1);
  EXPECT_NEAR(cell->row, 150 * 300 / 305, 1);
  // The scroll bars move the view: the same cell is then elsewhere.
  for (QScrollBar* bar : Grid()->findChildren<QScrollBar*>()) bar->setValue(bar->value() - 40);
  const QPoint shown = Grid()->MiddleOf(*cell);
  EXPECT_EQ(shown, mouse + QPoint(40, 40));
  const int before = Filled(*cell);
  QTest::mouseClick(Grid(), Qt::LeftButton, {}, shown);
  EXPECT_NE(Filled(*cell), before);
}

TEST_F(PuzzleZoomTest, TheTooltipNamesTheCellAndBothItsClues) {
  ShowPuzzle(PictureOfCells({"#.##", "....", "##.#"}));
  const CellPosition cell{3, 2};
  const QPoint at = Grid()->MiddleOf(cell);
  QHelpEvent help(QEvent::ToolTip, at, Grid()->mapToGlobal(at));
  QApplication::sendEvent(Grid(), &help);
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kPatienceMs));
  EXPECT_TRUE(QToolTip::text().startsWith("Строка 3, столбец 4\nСтрока: 2 1\nСтолбец: 1 1\n\n"))
      << QToolTip::text().toStdString();
  QToolTip::hideText();
}

// Shift+drag keeps the left column: the repair of the two diagonals flips a cell of the right one.
TEST_F(PuzzleZoomTest, TheRepairLeavesAMarkedAreaAlone) {
  const std::vector<std::string> twoWays = {"#.", "..", ".#"};
  ShowPuzzle(PictureOfCells(twoWays));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button3->isEnabled(); }, kPatienceMs));
  const QPoint top = Grid()->MiddleOf({0, 0});
  const QPoint bottom = Grid()->MiddleOf({0, 2});
  QTest::mousePress(Grid(), Qt::LeftButton, Qt::ShiftModifier, top);
  QMouseEvent move(QEvent::MouseMove, bottom, Grid()->mapToGlobal(bottom), Qt::NoButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QApplication::sendEvent(Grid(), &move);
  QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::ShiftModifier, bottom);
  const QPoint middle = Grid()->MiddleOf({0, 1});
  EXPECT_NE(View().pixel(middle), Background()) << "shaded";
  EXPECT_EQ(View().pixel(Grid()->MiddleOf({1, 1})), Background());

  Click(form->ui->Button3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->verdict->text().startsWith("Исправлено: "); }, kPatienceMs));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Filled({0, row}) == 1, twoWays[std::size_t(row)][0] == '#') << row;

  // Shift+click on it clears the area.
  QTest::mouseClick(Grid(), Qt::LeftButton, Qt::ShiftModifier, middle);
  EXPECT_EQ(View().pixel(middle), Background());
}

// Every cell kept: no repair can be found, and the page says how far it got and offers a longer one.
TEST_F(PuzzleZoomTest, ARepairThatFindsNoneKeepsTheVerdictAndOffersALongerOne) {
  ShowPuzzle(PictureOfCells({"#.", "..", ".#"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button3->isEnabled(); }, kPatienceMs));
  const QString verdict = form->ui->verdict->text();
  const QPoint first = Grid()->MiddleOf({0, 0});
  const QPoint last = Grid()->MiddleOf({1, 2});
  QTest::mousePress(Grid(), Qt::LeftButton, Qt::ShiftModifier, first);
  QMouseEvent move(QEvent::MouseMove, last, Grid()->mapToGlobal(last), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(Grid(), &move);
  QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::ShiftModifier, last);

  Click(form->ui->Button3);
  // The four corners stay open to line logic.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form->ui->verdict->text() == RepairFailedText(4, std::chrono::seconds(120)); }, kPatienceMs))
      << form->ui->verdict->text().toStdString();
  EXPECT_TRUE(form->ui->verdict->toolTip().contains(verdict)) << form->ui->verdict->toolTip().toStdString();
  EXPECT_TRUE(form->ui->Button3->isEnabled());
  EXPECT_EQ(GridRowsOf(), (std::vector<std::string>{"#.", "..", ".#"}));
  emit form->ui->verdict->linkActivated("repair");
  EXPECT_FALSE(form->ui->Button3->isEnabled()) << "repairing again";
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button3->isEnabled(); }, kPatienceMs));
}

}  // namespace
}  // namespace talvek::test
