// Page 3: the painted puzzle and Save.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>
#include <string>

#include "app/CellGrid.h"
#include "puzzle/ConvertPicture.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kSilver = qRgb(192, 192, 192);

// The puzzle page at the start coefficient 10.
using PuzzlePageTest = WindowTest;

// 3 x 2 cells: filled, empty, filled / empty, filled, empty.
TestPicture Checkers() {
  TestPicture picture(30, 20);
  picture.Fill(0, 0, 10, 10, kBlack);
  picture.Fill(20, 0, 10, 10, kBlack);
  picture.Fill(10, 10, 10, 10, kBlack);
  return picture;
}

TEST_F(PuzzlePageTest, CellsAreBlueWhereFilledWithSilverLinesBetween) {
  ShowPuzzle(Checkers());
  const QImage view = View();
  ASSERT_EQ(view.size(), QSize(305, 305));
  // 305 div 4 - 1 = 75 pixels a cell, then the line.
  struct Probe {
    std::string what;
    int x, y;
    QRgb colour;
  };
  const Probe probes[] = {
      {"filled cell 0,0", 0, 0, kBlue},
      {"filled cell 0,0 far corner", 74, 74, kBlue},
      {"line right of cell 0,0", 75, 30, kSilver},
      {"line below cell 0,0", 30, 75, kSilver},
      {"empty cell 1,0", 76, 0, Background()},
      {"empty cell 1,0 far corner", 150, 74, Background()},
      {"filled cell 2,0", 152, 0, kBlue},
      {"empty cell 0,1", 30, 120, Background()},
      {"filled cell 1,1", 100, 120, kBlue},
      {"line after the last column", 227, 120, kSilver},
      {"line after the last row", 100, 151, kSilver},
      {"right of the puzzle", 228, 120, Background()},
      {"below the puzzle", 100, 152, Background()},
  };
  for (const Probe& p : probes) EXPECT_EQ(view.pixel(p.x, p.y), p.colour) << p.what;
}

TEST_F(PuzzlePageTest, LongSidesAreScaledToFitWithoutLines) {
  // 200 x 100 cells at coefficient 1 would need cells of 0 pixels: the left half filled.
  TestPicture picture(2000, 1000);
  picture.Fill(0, 0, 1000, 1000, kBlack);
  ShowPuzzle(picture);
  ASSERT_EQ(PuzzleGrid.Cols, 200);
  const QImage view = View();
  EXPECT_EQ(view.pixel(0, 0), kBlue);
  EXPECT_EQ(view.pixel(150, 150), kBlue) << "152 rows of 305 for 100 cells";
  EXPECT_EQ(view.pixel(154, 0), Background());
  EXPECT_EQ(view.pixel(304, 151), Background());
  EXPECT_EQ(view.pixel(0, 153), Background()) << "below the puzzle";
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) ASSERT_NE(view.pixel(x, y), kSilver) << x << ", " << y;
}

TEST_F(PuzzlePageTest, EmptyPuzzleShowsNoCellsOfAnEarlierOne) {
  ShowPuzzle(Checkers());
  Click(form->ui->Back);
  ChoosePicture(WritePicture("tiny.bmp", TestPicture(9, 9, kBlack)));
  Click(form->ui->Next);
  ASSERT_EQ(PuzzleGrid.Cols, 0);
  const QImage view = View();
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) ASSERT_EQ(view.pixel(x, y), Background()) << x << ", " << y;
}

TEST(CellGridTest, LinesAreGreyOnASilverBackground) {
  TCellGrid grid;
  EXPECT_EQ(grid.LineColour(), QColor(192, 192, 192));
  QPalette silver = grid.palette();
  silver.setColor(QPalette::Button, QColor(192, 192, 192));
  grid.setPalette(silver);
  EXPECT_EQ(grid.LineColour(), QColor(128, 128, 128));
}

const std::string kCheckersFile = "101\r\n010\r\n";

TEST_F(PuzzlePageTest, SaveAppendsTheExtensionAndReplacesWithoutAsking) {
  ShowPuzzle(Checkers());
  SaveAs(ToQString(folder / "cat"));
  const auto bytes = ReadBytes(folder / "cat.jcp");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kCheckersFile);

  // Coefficient 5 gives 6 x 4 cells, saved over the first file.
  Click(form->ui->Back);
  form->ui->SpinEdit1->setValue(5);
  Click(form->ui->Next);
  const MessageBoxAnswer question;
  SaveAs(ToQString(folder / "cat.jcp"));
  EXPECT_FALSE(question.Seen().shown) << "replacing a file asks nothing";
  const auto replaced = ReadBytes(folder / "cat.jcp");
  EXPECT_EQ(std::string(replaced.begin(), replaced.end()), "110011\r\n110011\r\n001100\r\n001100\r\n");
}

TEST_F(PuzzlePageTest, CancelledSaveWritesNothing) {
  ShowPuzzle(Checkers());
  {
    const ModalAnswer answer([](QWidget* dialog) {
      auto* save = qobject_cast<QFileDialog*>(dialog);
      EXPECT_EQ(save->nameFilters(),
                (QStringList{"Japanese crossword puzzle (*.jcp)", "Nonogram with clues (*.non)",
                             "Nonogram, webpbn XML (*.xml)", "Printable puzzle (*.pdf)", "Printable puzzle (*.svg)"}));
      EXPECT_EQ(save->selectedNameFilter(), "Japanese crossword puzzle (*.jcp)");
      EXPECT_EQ(save->defaultSuffix(), "");
      EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
      EXPECT_FALSE(save->isSizeGripEnabled());
      EXPECT_FALSE(save->findChild<QWidget*>("sidebar")->isVisible()) << "no places bar";
      Cancel(dialog);
    });
    Click(form->ui->Button2);
    ASSERT_TRUE(answer.Answered());
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "only the picture";
}

TEST_F(PuzzlePageTest, FailedSaveReachesTheErrorBoxAndThePageStays) {
  ShowPuzzle(Checkers());
  SeenBox box;
  {
    const MessageBoxAnswer close;
    SaveAs(ToQString(folder / "missing" / "cat"));
    box = close.Seen();
  }
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.text.contains("cat.jcp")) << box.text.toStdString();
  EXPECT_EQ(WizardStep, 3);
  EXPECT_TRUE(form->ui->list3->isVisible());
  EXPECT_EQ(PuzzleGrid.Cols, 3);
}

TEST_F(PuzzlePageTest, SaveOntoTheOpenPictureIsRefusedAndThePictureKept) {
  ShowPuzzle(Checkers());
  const std::vector<std::uint8_t> picture = ReadBytes(folder / "picture.bmp");
  std::filesystem::create_symlink("picture.bmp", folder / "link.jcp");
  SeenBox box;
  {
    const MessageBoxAnswer close;
    SaveAs(ToQString(folder / "link.jcp"));
    box = close.Seen();
  }
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.text.contains(QStringLiteral("это сам рисунок"))) << box.text.toStdString();
  EXPECT_EQ(ReadBytes(folder / "picture.bmp"), picture);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.jcp"));
  EXPECT_EQ(WizardStep, 3);
}

}  // namespace
}  // namespace talvek::test
