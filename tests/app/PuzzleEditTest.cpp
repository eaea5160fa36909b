// Page 3 as the maker edits it: clicks and drags, undo and redo, "Исправить", and Save after them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/CellGrid.h"
#include "app/PuzzleRepairJob.h"
#include "app/RepairDisplay.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/GridPuzzle.h"
#include "puzzle/JcpFile.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ReadBack.h"
#include "tests/support/SolutionRows.h"

namespace talvek::test {
namespace {

const QString kChecking = "Проверка…";
const QString kLineText = "Одно решение, логикой, сложность 2 из 10";
const QString kTwoWaysText = "Несколько решений: 4 спорные клетки";
// Two answers: the corners on one diagonal or on the other. Cells of 305 div 4 - 1 = 75 pixels.
const std::vector<std::string> kTwoWays = {"#.", "..", ".#"};
constexpr int kTwoWaysCell = 75;

class PuzzleEditTest : public WindowTest {
 protected:
  TCellGrid* Grid() const { return form->ui->StringGrid1; }
  QLabel* Label() const { return form->ui->verdict; }
  // The middle of a cell of `cellSize` pixels.
  static QPoint Middle(int col, int row, int cellSize) {
    return {col * (cellSize + 1) + cellSize / 2, row * (cellSize + 1) + cellSize / 2};
  }
  void ClickCell(int col, int row, int cellSize = kTwoWaysCell) {
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, Middle(col, row, cellSize));
  }
  // Presses on the first point, drags over the others with the button held, and lets go.
  void Drag(const std::vector<QPoint>& points) {
    QTest::mousePress(Grid(), Qt::LeftButton, {}, points.front());
    for (const QPoint& point : points) MoveHeld(point);
    QTest::mouseRelease(Grid(), Qt::LeftButton, {}, points.back());
  }
  // The mouse moved to `point` with the left button held.
  void MoveHeld(QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, Grid()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Grid(), &move);
  }
  void Keys(QKeyCombination keys) { QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers()); }
  bool WaitForText(const QString& text) {
    return QTest::qWaitFor([&] { return Label()->text() == text; }, kPatienceMs);
  }
  // The meaningful block of PuzzleGrid, one string per row, '#' filled.
  static std::vector<std::string> GridRows() {
    std::vector<std::string> rows(std::size_t(PuzzleGrid.Rows), std::string(std::size_t(PuzzleGrid.Cols), '.'));
    for (int row = 0; row < PuzzleGrid.Rows; ++row)
      for (int col = 0; col < PuzzleGrid.Cols; ++col)
        if (PuzzleGrid.Cells[col][row] == 1) rows[std::size_t(row)][std::size_t(col)] = '#';
    return rows;
  }
};

TEST_F(PuzzleEditTest, AClickFlipsTheCellAndTheVerdictFollows) {
  ShowPuzzle(PictureOfCells(kTwoWays));
  ASSERT_TRUE(WaitForText(kTwoWaysText));
  EXPECT_TRUE(form->ui->Button3->isEnabled());

  // Emptying this corner leaves one filled cell, which its row and column clues settle alone, so
  // the verdict must turn from two answers to line logic.
  ClickCell(1, 2);
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"#.", "..", ".."}));
  // Painted at once, the verdict being found again.
  EXPECT_EQ(Label()->text(), kChecking);
  EXPECT_FALSE(form->ui->Button3->isEnabled());
  const QImage view = View();
  const QPoint middle = Middle(1, 2, kTwoWaysCell);
  EXPECT_EQ(view.pixel(middle), TCellGrid::EmptiedMarkColour);
  // The mark covers only the middle of an emptied cell: 113 - 30 = 83 is still inside the cell,
  // which spans 76 to 150, but outside the mark.
  EXPECT_EQ(view.pixel(middle.x() - 30, middle.y()), Background()) << "the rest of the emptied cell";
  EXPECT_EQ(view.pixel(Middle(0, 0, kTwoWaysCell)), qRgb(0, 0, 255)) << "an unchanged filled cell";
  ASSERT_TRUE(WaitForText(kLineText));
  EXPECT_FALSE(form->ui->Button3->isEnabled()) << "nothing to repair";

  ClickCell(1, 1);
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"#.", ".#", ".."}));
  EXPECT_EQ(View().pixel(Middle(1, 1, kTwoWaysCell)), TCellGrid::FilledMarkColour);
}

TEST_F(PuzzleEditTest, ADragPaintsAsItsFirstCellAndUndoAndRedoTakeItWhole) {
  ShowPuzzle(PictureOfCells({"....", "....", "....", "...."}));
  const int cell = 305 / 5 - 1;
  // From an empty cell, so it paints filled, also over a cell filled on the way.
  Drag({Middle(0, 1, cell), Middle(1, 1, cell), Middle(1, 1, cell) + QPoint(3, 0), Middle(2, 1, cell)});
  const std::vector<std::string> painted = {"....", "###.", "....", "...."};
  EXPECT_EQ(GridRows(), painted);
  ClickCell(3, 3, cell);
  const std::vector<std::string> clicked = {"....", "###.", "....", "...#"};
  EXPECT_EQ(GridRows(), clicked);

  const std::vector<std::string> empty = {"....", "....", "....", "...."};
  // Two edits are on record, the drag and the click. The first undo takes back the click, the
  // second all three cells of the drag together.
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), painted);
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), empty);
  EXPECT_EQ(View().pixel(Middle(1, 1, cell)), Background()) << "no mark on a cell as converted";
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), empty) << "nothing more to undo";
  Keys(Qt::CTRL | Qt::Key_Y);
  EXPECT_EQ(GridRows(), painted);
  // Ctrl+Shift+Z is a second shortcut for redo, and brings back the click after Ctrl+Y brought
  // back the drag.
  Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  EXPECT_EQ(GridRows(), clicked);
  EXPECT_EQ(Label()->text(), kChecking);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text() != kChecking; }, kPatienceMs));

  // A new edit after an undo: what was undone is gone for redo.
  Keys(Qt::CTRL | Qt::Key_Z);
  // The undo before this left the click at (3, 3) open to redo. The new edit drops it, so Ctrl+Y
  // changes nothing and that cell stays empty.
  ClickCell(0, 0, cell);
  Keys(Qt::CTRL | Qt::Key_Y);
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"#...", "###.", "....", "...."}));
}

// Ctrl+Z with the button still down takes back the drag so far; the rest of the drag is an edit
// of its own, which one undo takes back without the click before it.
TEST_F(PuzzleEditTest, AnUndoInTheMiddleOfADragEndsItsEdit) {
  ShowPuzzle(PictureOfCells({"....", "....", "....", "...."}));
  const int cell = 305 / 5 - 1;
  ClickCell(3, 3, cell);
  const std::vector<std::string> clicked = {"....", "....", "....", "...#"};
  QTest::mousePress(Grid(), Qt::LeftButton, {}, Middle(0, 1, cell));
  MoveHeld(Middle(1, 1, cell));
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"....", "##..", "....", "...#"}));
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), clicked);
  MoveHeld(Middle(2, 1, cell));
  QTest::mouseRelease(Grid(), Qt::LeftButton, {}, Middle(2, 1, cell));
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"....", "..#.", "....", "...#"}));

  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), clicked) << "the rest of the drag alone";
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"....", "....", "....", "...."}));
  Keys(Qt::CTRL | Qt::Key_Y);
  EXPECT_EQ(GridRows(), clicked);
}

TEST_F(PuzzleEditTest, RepairOfAMultGivesLineAndMarksTheFlippedCells) {
  ShowPuzzle(PictureOfCells(kTwoWays));
  ASSERT_TRUE(WaitForText(kTwoWaysText));
  // As it goes, it tells the cells logic leaves open: at its start, the four corners.
  QStringList told;
  QObject::connect(form->PuzzleRepair1, &TPuzzleRepairJob::Progressed, form.get(),
                   [&] { told.append(Label()->text()); });
  Click(form->ui->Button3);
  EXPECT_FALSE(form->ui->Button3->isEnabled());
  EXPECT_EQ(Label()->text(), RepairingText());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text().startsWith("Исправлено: "); }, kPatienceMs));

  const std::vector<std::string> repaired = GridRows();
  std::vector<CellPosition> flipped;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col)
      if ((repaired[std::size_t(row)][std::size_t(col)] == '#') !=
          (kTwoWays[std::size_t(row)][std::size_t(col)] == '#'))
        flipped.push_back({col, row});
  ASSERT_EQ(flipped.size(), 1u);
  const CellPosition cell = flipped[0];
  const bool filled = PuzzleGrid.Cells[cell.col][cell.row] == 1;
  EXPECT_EQ(View().pixel(Middle(cell.col, cell.row, kTwoWaysCell)),
            filled ? TCellGrid::FilledMarkColour : TCellGrid::EmptiedMarkColour);
  // Said at once: the repair's verdict is the solver's.
  EXPECT_EQ(Label()->text(), filled ? RepairedText(1, 0) : RepairedText(0, 1));
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.front(), RepairingText(4, std::chrono::seconds(0)));
  EXPECT_FALSE(form->ui->Button3->isEnabled());

  // The repair is one edit.
  Keys(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(GridRows(), kTwoWays);
  ASSERT_TRUE(WaitForText(kTwoWaysText));
  EXPECT_TRUE(form->ui->Button3->isEnabled());
}

TEST_F(PuzzleEditTest, SaveWritesTheGridAsEditedInEveryFormat) {
  ShowPuzzle(PictureOfCells({".#.", "###", ".#."}));
  ClickCell(0, 0, 305 / 4 - 1);
  const std::vector<std::string> edited = {"##.", "###", ".#."};
  ASSERT_EQ(GridRows(), edited);
  SaveAs(ToQString(folder / "edited.jcp"));
  // A .jcp file has a line for each row, 1 for filled and 0 for empty, each ended by CR LF, the
  // last one too.
  EXPECT_EQ(FileText(folder / "edited.jcp"), "110\r\n111\r\n010\r\n");
  SaveAs(ToQString(folder / "edited.non"));
  const Nonogram saved = ReadPuzzleFile(folder / "edited.non");
  // The goal is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(saved.goal);
  EXPECT_EQ(*saved.goal, SolutionOfRows(edited));
}

TEST_F(PuzzleEditTest, BackDuringARepairCancelsIt) {
  std::vector<RepairReport> ends;
  // Records how each repair ends, since after Back the label is hidden and cannot tell a cancelled
  // repair from a finished one.
  QObject::connect(form->PuzzleRepair1, &TPuzzleRepairJob::Finished, form.get(),
                   [&](int, const RepairReport& report) { ends.push_back(report); });
  // At coefficient 1 every pixel becomes a cell, which keeps the puzzle large enough for a slow
  // repair.
  form->ui->SpinEdit1->setValue(1);
  // Checked in a moment, but far from a quick repair.
  ShowPuzzle(Speckled(80, 2));
  // Any verdict will do here, as long as it leaves the repair button enabled; the next line checks
  // that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Label()->text() != kChecking; }, kPatienceMs));
  ASSERT_TRUE(form->ui->Button3->isEnabled()) << Label()->text().toStdString();
  const std::vector<std::string> before = GridRows();

  Click(form->ui->Button3);
  Click(form->ui->Back);
  EXPECT_TRUE(form->ui->list2->isVisible());
  EXPECT_FALSE(form->ui->Button3->isVisible());
  EXPECT_FALSE(Label()->isVisible());
  // The page changes at once, but the cancelled repair reports its end later, through the event
  // loop. The grid must then be as it was before.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.empty(); }, kPatienceMs));
  EXPECT_TRUE(ends[0].cancelled);
  EXPECT_EQ(ends[0].verdict, Verdict::UNKNOWN);
  EXPECT_EQ(GridRows(), before);
}

// Every size of cell shows a changed cell, at least 3 x 3 pixels of its colour; a scaled view
// (over 151 cells a side) shows it where the cell falls, and a click there finds the cell.
TEST(CellGridChangesTest, AChangedCellIsMarkedAtEverySize) {
  for (const int side : {10, 60, 100, 150, 200, 400, 1001}) {
    SCOPED_TRACE(side);
    QImage cells(side, side, QImage::Format_Indexed8);
    cells.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 255)});
    cells.fill(0);
    TCellGrid grid;
    grid.resize(305, 305);
    // By the rule 305 div (side + 1) - 1, 10 cells a side give 26 pixels each, 150 give 1, and 200
    // give 0, which stands for the scaled view.
    const int cellSize = ViewCellSize(side, side, 305, 305);
    grid.ShowCells(cells, cellSize);
    // Column and row differ, as 3 and 5 for 10 cells a side, so swapping them anywhere would show.
    const CellPosition cell{side / 3, side / 2};
    grid.SetCell(cell.col, cell.row, true);
    EXPECT_TRUE(grid.IsFilled(cell.col, cell.row));
    const QImage view = grid.grab().toImage();
    // In the scaled view the middle is (cell + 0.5) * 305 / side, kept in whole numbers by
    // doubling both parts: column 66 of 200 gives 133 * 305 / 400 = 101.
    const QPoint middle =
        cellSize >= 1 ? QPoint(cell.col * (cellSize + 1) + cellSize / 2, cell.row * (cellSize + 1) + cellSize / 2)
                      : QPoint((2 * cell.col + 1) * 305 / (2 * side), (2 * cell.row + 1) * 305 / (2 * side));
    // With cells of 1 or 2 pixels these 3 x 3 pixels reach beyond the cell, so the mark has to
    // cover the lines around it as well.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(view.pixel(middle + QPoint(dx, dy)), TCellGrid::FilledMarkColour) << dx << ", " << dy;
    // At 1001 cells a side one pixel spans more than three cells, yet the click must find the very
    // cell whose middle falls there.
    EXPECT_EQ(grid.CellAt(middle), cell);
  }
}

}  // namespace
}  // namespace talvek::test
