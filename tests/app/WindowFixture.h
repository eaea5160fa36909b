#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FileNames.h"
#include "app/Unit1.h"
#include "tests/app/ModalAnswer.h"
#include "tests/app/Patience.h"
#include "tests/app/QtPrinters.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"
#include "ui_Unit1.h"

namespace talvek::test {

// A picture of cells of 10 x 10 pixels, the start coefficient: '#' black, one string per row.
TestPicture PictureOfCells(const std::vector<std::string>& rows);

// A square picture of `side` pixels, 60 % of them black at random, the same for the same `seed`.
TestPicture Speckled(int side, unsigned seed);

// The real window, shown offscreen and active, in a fresh folder for its files.
// After each test no top-level window may be left.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a 24-bit BMP into the test's folder.
  std::filesystem::path WritePicture(const std::filesystem::path& name, const TestPicture& picture);

  // Makes the window active again after a dialog or message box has closed.
  bool BackToTheWindow();
  void Click(QWidget* control);
  // Clicks "..." and answers the picture dialog with `file` typed into it.
  void ChoosePicture(const std::filesystem::path& file);
  // Clicks `control` and reads and closes the message box it brings up.
  SeenBox ClickAndCloseBox(QWidget* control);
  // Clicks Save and types `name` into the save dialog, which shows the test's folder; with
  // `filter`, that file type is chosen first, as a person picks it in the dialog's list.
  // Answers the save dialog and returns as the dialog closes, while a save may still run.
  void StartSaveAs(const QString& name, const QString& filter = {});
  void SaveAs(const QString& name, const QString& filter = {});
  // From the welcome page to the puzzle page of `picture`, written as `name`, at the
  // coefficient the spin edit holds.
  void ShowPuzzle(const TestPicture& picture, const std::filesystem::path& name = "picture.bmp");
  // The puzzle view as painted, and its background.
  QImage View() const;
  QRgb Background() const;

  TempDir folder;
  std::unique_ptr<TForm1> form;

 private:
  // Closes, as a failure, a modal window that no answer took care of within the tests'
  // patience, so that a test fails instead of hanging.
  QTimer watchdog_;
  QPointer<QWidget> lastModal_;
  QElapsedTimer modalShown_;
};

}  // namespace talvek::test
