// Puzzles opened again (talvek FILE, the picture dialog, a drop), edited and saved; no edit lost
// without a question.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

#include "app/OpenPictureDialog.h"
#include "app/WindowCommandLine.h"
#include "formats/NonWriter.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/GridPuzzle.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ReadBack.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SolutionRows.h"

namespace talvek::test {
namespace {

// Opens puzzles and pictures from real files in a temporary folder, through OpenFile, the picture
// dialog or a drop, then edits, saves and leaves them as a user would. Test data starts as rows of
// '#' and '.', becomes a Nonogram or raw bytes in a file, and after opening is read back from the
// global PuzzleGrid in the same row form. Whatever answers a modal box has to exist before the
// action that brings the box up. The last two tests use no window fixture: one calls the
// command-line parser, the other runs the built program.
const std::vector<std::string> kCross = {".#.", "###", ".#."};
// Two answers: the corners on one diagonal or on the other.
const std::vector<std::string> kTwoWays = {"#.", "..", ".#"};

// PuzzleGrid is indexed column first and the strings row first, so the indices swap: for kTwoWays
// (2 columns, 3 rows) Cells[1][2] == 1 sets rows[2][1]. Only the Rows by Cols block is read, and a
// value other than 1 reads as '.'.
std::vector<std::string> GridRows() {
  std::vector<std::string> rows(std::size_t(PuzzleGrid.Rows), std::string(std::size_t(PuzzleGrid.Cols), '.'));
  for (int row = 0; row < PuzzleGrid.Rows; ++row)
    for (int col = 0; col < PuzzleGrid.Cols; ++col)
      if (PuzzleGrid.Cells[col][row] == 1) rows[std::size_t(row)][std::size_t(col)] = '#';
  return rows;
}

// Clicks the button of that text in the question box.
void ClickButton(QWidget* box, const QString& text) {
  // The whole text must match. The return leaves the loop at the first match, so one button is
  // clicked, no further buttons of a box that may be closing are looked at, and the failure below
  // is not reached.
  for (auto* button : box->findChildren<QPushButton*>())
    if (button->text() == text) return QTest::mouseClick(button, Qt::LeftButton);
  ADD_FAILURE() << "no button " << text.toStdString();
}

class PuzzleOpeningTest : public WindowTest {
 protected:
  // The bytes are written from a string, whose char may be signed; conversion to uint8_t is modulo
  // 256, so the '\x89' of the PNG signature still arrives as 0x89.
  std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) {
    WriteBytes(folder / name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return folder / name;
  }
  static Nonogram Puzzle(const std::vector<std::string>& rows, bool withGoal) {
    Nonogram puzzle = NonogramOf(SolutionOfRows(rows), "cross");
    // Without the goal only the clues are left to write, so whoever opens the file has to find the
    // answer from them: kCross has one, kTwoWays has two.
    if (!withGoal) puzzle.goal.reset();
    return puzzle;
  }
  // Opens the file as `talvek FILE` does, and waits for the puzzle page.
  void OpenPuzzle(const std::filesystem::path& file) {
    form->OpenFile(file);
    // The puzzle page may appear only after OpenFile has returned, hence the wait. It proves
    // something only if page 3 was hidden before the call. A failed ASSERT leaves this helper
    // alone; the calling test runs on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->list3->isVisible(); }, kPatienceMs));
    EXPECT_EQ(WizardStep, 3);
  }
  // Opens a file that cannot be opened and returns the message box it brings up.
  SeenBox OpenRefused(const std::filesystem::path& file) {
    // Set up before OpenFile, so that it is already there when the box comes up.
    const MessageBoxAnswer answer;
    form->OpenFile(file);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns a SeenBox.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.Seen().shown; }, kPatienceMs));
    EXPECT_TRUE(BackToTheWindow());
    return answer.Seen();
  }
  void ClickCell(int col, int row) {
    TCellGrid* grid = form->ui->StringGrid1;
    // The grid itself gives the middle of the cell, so the tests need not know the cell size for
    // the puzzle in view.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->MiddleOf({col, row}));
  }
  // Clicks `control`, answers the question about unsaved edits with `answer`; false when none came.
  bool ClickAndAnswer(QWidget* control, const QString& answer) {
    const ModalAnswer question([&](QWidget* box) { ClickButton(box, answer); }, &QMessageBox::staticMetaObject);
    Click(control);
    EXPECT_TRUE(BackToTheWindow());
    // Tests use both results: true proves that the question came and was answered, false that the
    // click went through without one, in which case `answer` was not used.
    return question.Answered();
  }
};

TEST_F(PuzzleOpeningTest, EveryKindOfPuzzleOpensOnThePuzzlePageWithItsGrid) {
  const std::pair<std::filesystem::path, std::string> files[] = {
      {"cross.jcp", "010\r\n111\r\n010\r\n"},
      {"cross.non", NonText(Puzzle(kCross, true))},
      // Clues alone with one answer: the window shows it.
      {"clues.non", NonText(Puzzle(kCross, false))},
      {"cross.xml", PuzzleText(Puzzle(kCross, true), PuzzleFormat::Xml)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = Write(name, bytes);
    OpenPuzzle(file);
    EXPECT_EQ(GridRows(), kCross);
    EXPECT_FALSE(form->ui->Next->isEnabled());
    EXPECT_TRUE(form->ui->Button2->isVisible());
    EXPECT_EQ(form->windowTitle(), ToQString(name) + " — Создание Японских Кроссвордов");
    // Checked in the background as a converted picture is.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->ui->verdict->text().startsWith("Одно решение, логикой"); }, kPatienceMs));
    // Back also hides page 3 for the next round; otherwise the wait in OpenPuzzle would be met at
    // once by the puzzle still in view.
    Click(form->ui->Back);
    EXPECT_TRUE(form->ui->list2->isVisible());
    EXPECT_EQ(form->windowTitle(), "Создание Японских Кроссвордов");
  }
}

TEST_F(PuzzleOpeningTest, AFileThatCannotBeOpenedSaysWhyAndLeavesThePage) {
  // Each file fails for its own reason: clues that fit two answers, rows of 3 and 2 cells, XML
  // that breaks off inside an element, and a PNG signature with no picture behind it.
  const std::pair<std::filesystem::path, std::string> files[] = {
      {"twoways.non", NonText(Puzzle(kTwoWays, false))},
      {"bad.jcp", "010\r\n01\r\n"},
      {"bad.xml", "<puzzleset><puzzle><clues type=\"rows\">"},
      {"bad.png", "\x89PNG\r\n\x1a\n garbage"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const SeenBox seen = OpenRefused(Write(name, bytes));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.contains(ToQString(name))) << seen.text.toStdString();
    EXPECT_TRUE(form->ui->list1->isVisible());
    EXPECT_EQ(WizardStep, 1);
  }
  // The readers' own messages, as the tools print them.
  EXPECT_EQ(OpenRefused(folder / "bad.jcp").text.toStdString(), [&] {
    // The expected message comes from reading the same file directly, so the wording may change as
    // long as the box passes it on unaltered. The file is still in the folder from the loop above.
    try {
      ReadPuzzleFile(folder / "bad.jcp");
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string();
  }());
  EXPECT_TRUE(OpenRefused(folder / "twoways.non").text.contains("несколько решений"));
}

TEST_F(PuzzleOpeningTest, APictureOpensOnThePicturePageChosen) {
  const std::filesystem::path picture = WritePicture("cross.bmp", PictureOfCells(kCross));
  form->OpenFile(picture);
  // Checked with no wait, unlike OpenPuzzle: a picture must be on its page by the time OpenFile
  // returns.
  EXPECT_TRUE(form->ui->list2->isVisible());
  EXPECT_EQ(WizardStep, 2);
  EXPECT_EQ(form->ui->Label4->text(), ToQString(picture));
  EXPECT_EQ(form->ui->size->text(), "3x3");
  Click(form->ui->Next);
  EXPECT_EQ(GridRows(), kCross);
}

TEST_F(PuzzleOpeningTest, ThePictureDialogAndADropOpenPuzzlesToo) {
  const std::filesystem::path jcp = Write("cross.jcp", "010\r\n111\r\n010\r\n");
  Click(form->ui->Next);
  // Its pane shows the puzzle's answer.
  QString caption;
  QSize previewed;
  {
    const ModalAnswer answer([&](QWidget* modal) {
      auto* dialog = qobject_cast<TOpenPictureDialog*>(modal);
      ChooseFileType(dialog, "Головоломки (*.jcp *.non *.xml)");
      // If the file is not found in the list, caption and previewed keep their initial values and
      // the expectations after the block fail. Both are copied out before the dialog is accepted,
      // while its preview is still there.
      if (ClickFileInList(dialog, ToQString(folder.path()), "cross.jcp")) {
        caption = dialog->PreviewCaption()->text();
        previewed = dialog->PreviewImage()->pixmap().size();
      }
      PressAccept(dialog);
    });
    Click(form->ui->Button1);
    ASSERT_TRUE(answer.Answered());
    ASSERT_TRUE(BackToTheWindow());
  }
  EXPECT_EQ(caption, "3 x 3");
  EXPECT_EQ(previewed, QSize(160, 160));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->list3->isVisible(); }, kPatienceMs));
  EXPECT_EQ(GridRows(), kCross);

  // The goal is written too, so this puzzle opens although its clues have two answers; the same
  // cells without the goal are refused in the test above.
  const std::filesystem::path xml = Write("two.xml", PuzzleText(Puzzle(kTwoWays, true), PuzzleFormat::Xml));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(ToQString(xml))});
  // As the platform delivers a drop: to the window, which finds the widget that takes it.
  const QPoint over = form->ui->StringGrid1->mapTo(form.get(), QPoint(10, 10));
  // The enter event comes first and must be accepted, as in a real drag, before the drop is sent.
  // The position is in the window's coordinates because both events go to the window handle.
  QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::NoButton, {});
  QApplication::sendEvent(form->windowHandle(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(over, Qt::CopyAction, &data, Qt::NoButton, {});
  QApplication::sendEvent(form->windowHandle(), &drop);
  ASSERT_TRUE(drop.isAccepted());
  // Page 3 is already visible with the cross, so its visibility would prove nothing; the wait is
  // for the new cells.
  ASSERT_TRUE(QTest::qWaitFor([&] { return GridRows() == kTwoWays; }, kPatienceMs));
  EXPECT_EQ(form->windowTitle(), "two.xml — Создание Японских Кроссвордов");
}

TEST_F(PuzzleOpeningTest, AnEditedPuzzleSavesUnderItsOwnProposedNameAndFolder) {
  const std::filesystem::path sub = folder / "puzzles";
  std::filesystem::create_directory(sub);
  const std::filesystem::path file = sub / "cross.non";
  WriteBytes(file, [] {
    // The title differs from the file name, so the checks below can tell a kept title from a
    // proposed name.
    const std::string text = NonText(NonogramOf(SolutionOfRows(kCross), "Крест"));
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }());
  OpenPuzzle(file);
  ClickCell(0, 0);
  QString proposedFolder;
  QString proposedName;
  const ModalAnswer answer([&](QWidget* dialog) {
    auto* save = qobject_cast<QFileDialog*>(dialog);
    // Both proposals are read before accepting, and nothing is typed: the save goes to exactly
    // what the dialog proposed, which is the opened file.
    proposedFolder = save->directory().absolutePath();
    proposedName = save->findChild<QLineEdit*>("fileNameEdit")->text();
    PressAccept(dialog);
  });
  Click(form->ui->Button2);
  ASSERT_TRUE(answer.Answered());
  // The file is read back only once the save button is enabled again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui->Button2->isEnabled(); }, kPatienceMs));
  EXPECT_EQ(ToPath(proposedFolder), sub);
  EXPECT_EQ(proposedName, "cross.non");
  const Nonogram saved = ReadPuzzleFile(file);
  EXPECT_EQ(saved.title, "Крест");
  EXPECT_EQ(*saved.goal, SolutionOfRows({"##.", "###", ".#."}));
  // Saved: Back asks nothing.
  EXPECT_FALSE(ClickAndAnswer(form->ui->Back, "Отмена"));
  EXPECT_TRUE(form->ui->list2->isVisible());
}

TEST_F(PuzzleOpeningTest, APictureProposesItsFolderAndNameWithTheTypesExtension) {
  ShowPuzzle(PictureOfCells(kCross), "face.bmp");
  // Collects the folder, the name first proposed and the name after the type is changed: face.bmp
  // gives face.jcp, then face.pdf. The dialog is cancelled, as only the proposals matter.
  QStringList names;
  const ModalAnswer answer([&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    names.append(qobject_cast<QFileDialog*>(dialog)->directory().absolutePath());
    names.append(name->text());
    ChooseFileType(dialog, "Printable puzzle (*.pdf)");
    names.append(name->text());
    Cancel(dialog);
  });
  Click(form->ui->Button2);
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(names, (QStringList{ToQString(folder.path()), "face.jcp", "face.pdf"}));
}

TEST_F(PuzzleOpeningTest, UnsavedEditsAskBeforeBackAndClosingAndCancelKeepsThem) {
  ShowPuzzle(PictureOfCells(kCross));
  // No edit, no question.
  EXPECT_FALSE(ClickAndAnswer(form->ui->Back, "Отмена"));
  Click(form->ui->Next);
  ClickCell(0, 0);
  const std::vector<std::string> edited = {"##.", "###", ".#."};
  ASSERT_EQ(GridRows(), edited);

  EXPECT_TRUE(ClickAndAnswer(form->ui->Back, "Отмена"));
  EXPECT_TRUE(form->ui->list3->isVisible());
  EXPECT_EQ(GridRows(), edited);
  {
    const ModalAnswer question([&](QWidget* box) { ClickButton(box, "Отмена"); }, &QMessageBox::staticMetaObject);
    // QWidget::close returns false when the window refuses to close, which is what the cancelled
    // question must lead to.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(question.Answered());
  }
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(GridRows(), edited);

  // Save from the question: the save dialog, then Back goes on.
  const ModalAnswer question([&](QWidget* box) { ClickButton(box, "Сохранить"); }, &QMessageBox::staticMetaObject);
  // One click on Back brings up the question and then the save dialog, so both answers must be
  // waiting before it; the meta objects tell them which box is theirs.
  const ModalAnswer save(
      [&](QWidget* dialog) {
        qobject_cast<QFileDialog*>(dialog)->setDirectory(ToQString(folder.path()));
        TypeFileNameAndAccept(dialog, "kept.jcp");
      },
      &QFileDialog::staticMetaObject);
  Click(form->ui->Back);
  EXPECT_TRUE(question.Answered());
  EXPECT_TRUE(save.Answered());
  ASSERT_TRUE(BackToTheWindow());
  EXPECT_TRUE(form->ui->list2->isVisible());
  // Compares the optional itself, so a file without a goal fails the check instead of being
  // dereferenced.
  EXPECT_EQ(ReadPuzzleFile(folder / "kept.jcp").goal, SolutionOfRows(edited));

  // Discarded: the next conversion is the picture's again.
  Click(form->ui->Next);
  // The middle cell is filled in the cross, so this click empties it and the middle row becomes
  // "#.#"; an edit that survived the discard would show in the last comparison.
  ClickCell(1, 1);
  EXPECT_TRUE(ClickAndAnswer(form->ui->Back, "Не сохранять"));
  EXPECT_TRUE(form->ui->list2->isVisible());
  Click(form->ui->Next);
  EXPECT_EQ(GridRows(), kCross);
}

TEST(WindowCommandLineTest, TakesOneFileAndHelp) {
  EXPECT_FALSE(ParseWindowCommandLine({}).file);
  EXPECT_EQ(ParseWindowCommandLine({"лицо.jcp"}).file, ToPath("лицо.jcp"));
  // After "--" a leading dash no longer marks an option, so such a file name can be given; without
  // it an unknown option throws, as "--open" does below.
  EXPECT_EQ(ParseWindowCommandLine({"--", "-x.non"}).file, ToPath("-x.non"));
  EXPECT_TRUE(ParseWindowCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseWindowCommandLine({"-h"}).help);
  EXPECT_THROW(ParseWindowCommandLine({"a.jcp", "b.jcp"}), std::invalid_argument);
  EXPECT_THROW(ParseWindowCommandLine({"--open"}), std::invalid_argument);
  EXPECT_TRUE(WindowUsageText().startsWith("talvek [FILE]\n"));
}

// The built program, as a desktop or a terminal starts it.
TEST(WindowProgramTest, HelpGivesTheFileAndABadLineExitsWithTwo) {
  const TempDir folder;
  const ProgramOutcome help = RunProgram({TALVEK_WINDOW, "--help"}, folder.path());
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out, WindowUsageText().toStdString());
  // Neither file exists in the fresh folder, so the line has to be turned down for naming two
  // files and not for failing to open one.
  const ProgramOutcome two = RunProgram({TALVEK_WINDOW, "a.jcp", "b.jcp"}, folder.path());
  EXPECT_EQ(two.exitCode, 2);
  // The complaint and the usage go to the error stream here, while --help prints the usage on
  // standard output.
  EXPECT_EQ(two.out, "");
  // Qt may warn first, about the environment.
  EXPECT_NE(two.err.find("talvek: открывается только один файл\ntalvek [FILE]\n"), std::string::npos) << two.err;
}

}  // namespace
}  // namespace talvek::test
