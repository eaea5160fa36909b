// Save in the formats beside .jcp: the file type chosen in the save dialog decides what is
// written and which extension the name gets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTest>
#include <string>

#include "app/VerdictDisplay.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/ConvertPicture.h"
#include "tests/app/ModalAnswer.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SolutionRows.h"

namespace talvek::test {
namespace {

const std::vector<std::string> kHeart = {".#.#.", "#####", ".###.", "..#.."};

// The puzzle the window holds for the heart: its title is the picture's name without extension.
Nonogram HeartPuzzle() { return NonogramOf(SolutionOfRows(kHeart), "heart"); }

// The pages of a PDF as poppler's pdfinfo counts them; -1 when it cannot read the file.
int PdfPages(const std::filesystem::path& file) {
  const ProgramOutcome info = RunProgram({TALVEK_PDFINFO, file.string()}, file.parent_path());
  if (info.exitCode != 0) return -1;
  for (const QString& line : QString::fromStdString(info.out).split('\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

using SaveFormatsTest = WindowTest;

TEST_F(SaveFormatsTest, TextFormatsHoldWhatTheirWritersMake) {
  struct Case {
    QString filter;
    QString typed;
    std::string saved;
    PuzzleFormat format;
  };
  const Case cases[] = {
      {"Nonogram with clues (*.non)", "heart", "heart.non", PuzzleFormat::Non},
      {"Nonogram, webpbn XML (*.xml)", "heart.XML", "heart.XML", PuzzleFormat::Xml},
      {"Printable puzzle (*.svg)", "heart.txt", "heart.txt.svg", PuzzleFormat::Svg},
  };
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    SaveAs(ToQString(folder / c.typed.toStdString()), c.filter);
    EXPECT_EQ(FileText(folder / c.saved), PuzzleText(HeartPuzzle(), c.format));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4) << "the picture and 3 files";
}

TEST_F(SaveFormatsTest, PrintablePdfHasThePuzzleAndTheAnswer) {
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  SaveAs(ToQString(folder / "heart"), "Printable puzzle (*.pdf)");
  EXPECT_EQ(FileText(folder / "heart.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(folder / "heart.pdf"), 3);
}

// What poppler reads of the PDF: its first page's size and its text.
std::pair<std::string, std::string> PdfSizeAndText(const std::filesystem::path& file) {
  const ProgramOutcome info = RunProgram({TALVEK_PDFINFO, file.string()}, file.parent_path());
  const ProgramOutcome text = RunProgram({TALVEK_PDFTOTEXT, file.string(), "-"}, file.parent_path());
  const std::size_t size = info.out.find("Page size:");
  return {size == std::string::npos ? std::string() : info.out.substr(size, info.out.find('\n', size) - size),
          text.out};
}

TEST_F(SaveFormatsTest, ThePaperChosenBelowTheFileTypeIsThePdfsAndStaysChosen) {
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->verdict->text() != CheckingText(); }, kPatienceMs));
  {
    const ModalAnswer answer([&](QWidget* dialog) {
      auto* save = qobject_cast<QFileDialog*>(dialog);
      save->setDirectory(ToQString(folder.path()));
      auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paperCombo"));
      ASSERT_NE(paper, nullptr);
      ASSERT_TRUE(paper->isVisible());
      EXPECT_EQ(paper->currentText().left(2), QStringLiteral("A4"));
      QTest::keyClick(paper, Qt::Key_Down);
      ChooseFileType(save, QStringLiteral("Printable puzzle (*.pdf)"));
      TypeFileNameAndAccept(dialog, ToQString(folder / "letter"));
    });
    Click(form->ui->Button2);
    ASSERT_TRUE(answer.Answered());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button2->isEnabled(); }, kPatienceMs));
  const auto [size, text] = PdfSizeAndText(folder / "letter.pdf");
  EXPECT_NE(size.find("612 x 792"), std::string::npos) << size;
  // The header says what the page's check found.
  EXPECT_NE(text.find("5×4 · одно решение логикой"), std::string::npos) << text;
  // The next Save offers the same paper.
  SaveAs(ToQString(folder / "again"), "Printable puzzle (*.pdf)");
  EXPECT_NE(PdfSizeAndText(folder / "again.pdf").first.find("612 x 792"), std::string::npos);
}

TEST_F(SaveFormatsTest, TypedExtensionOfAnotherFormatChoosesThatFormat) {
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  SaveAs(ToQString(folder / "face.pdf"), "");  // the default filter, .jcp
  EXPECT_EQ(FileText(folder / "face.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(folder / "face.pdf"), 3);
  SaveAs(ToQString(folder / "face.JCP"), "Printable puzzle (*.pdf)");
  EXPECT_EQ(FileText(folder / "face.JCP"), PuzzleText(HeartPuzzle(), PuzzleFormat::Jcp));
  SaveAs(ToQString(folder / "face.non"), "Printable puzzle (*.svg)");
  EXPECT_EQ(FileText(folder / "face.non"), PuzzleText(HeartPuzzle(), PuzzleFormat::Non));
  // The .jcp filter's own extension in capitals keeps the .jcp rule.
  SaveAs(ToQString(folder / "cat.JCP"), "Japanese crossword puzzle (*.jcp)");
  EXPECT_TRUE(std::filesystem::exists(folder / "cat.JCP.jcp"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5) << "the picture and 4 files";
}

TEST_F(SaveFormatsTest, SheetIsDrawnInTheBackgroundWithSaveDisabledAndTheBusyCursor) {
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  StartSaveAs(ToQString(folder / "heart"), "Printable puzzle (*.pdf)");
  EXPECT_FALSE(form->ui->Button2->isEnabled());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button2->isEnabled(); }, kPatienceMs));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(PdfPages(folder / "heart.pdf"), 3);
}

TEST_F(SaveFormatsTest, FailedSaveReachesTheErrorBox) {
  ShowPuzzle(PictureOfCells(kHeart), "heart.bmp");
  for (const auto& [filter, name] :
       {std::pair{"Nonogram with clues (*.non)", "heart.non"}, std::pair{"Printable puzzle (*.pdf)", "heart.pdf"}}) {
    SCOPED_TRACE(name);
    SeenBox box;
    {
      const MessageBoxAnswer close;
      SaveAs(ToQString(folder / "missing" / "heart"), filter);
      box = close.Seen();
    }
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.contains(name)) << box.text.toStdString();
    EXPECT_EQ(WizardStep, 3);
  }
}

}  // namespace
}  // namespace talvek::test
