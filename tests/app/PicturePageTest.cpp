// Page 2: choosing the picture, its preview, and the predicted puzzle size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "app/OpenPictureDialog.h"
#include "puzzle/PuzzleGrid.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/PngWriter.h"

namespace talvek::test {
namespace {

class PicturePageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Click(form->ui->Next);
  }

  // 100 x 80, white with a black 30 x 20 block at the top-left.
  std::filesystem::path Picture100x80() {
    TestPicture picture(100, 80);
    picture.Fill(0, 0, 30, 20, kBlack);
    return WritePicture("p100x80.bmp", picture);
  }

  QImage Preview() const { return form->ui->Image2->pixmap().toImage(); }
};

TEST_F(PicturePageTest, ChosenPictureShowsItsNamePreviewAndSize) {
  const auto file = Picture100x80();
  for (QWidget* hidden : {static_cast<QWidget*>(form->ui->SpinEdit1), static_cast<QWidget*>(form->ui->Label3),
                          static_cast<QWidget*>(form->ui->Label5), static_cast<QWidget*>(form->ui->size)})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

  ChoosePicture(file);
  EXPECT_EQ(form->ui->Label4->text(), QDir::toNativeSeparators(ToQString(file)));
  EXPECT_EQ(form->ui->size->text(), "10x8");
  for (QWidget* shown : {static_cast<QWidget*>(form->ui->SpinEdit1), static_cast<QWidget*>(form->ui->Label3),
                         static_cast<QWidget*>(form->ui->Label5), static_cast<QWidget*>(form->ui->size)})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  const QImage preview = Preview();
  ASSERT_EQ(preview.size(), QSize(100, 80)) << "a smaller picture is shown at its own size";
  EXPECT_EQ(preview.pixel(29, 19), qRgb(0, 0, 0));
  EXPECT_EQ(preview.pixel(30, 19), qRgb(255, 255, 255));

  QTest::keyClick(form->ui->SpinEdit1, Qt::Key_Up);
  EXPECT_EQ(form->ui->size->text(), "9x7");
}

TEST_F(PicturePageTest, CyrillicNamesReachThePreviewAndTheConversion) {
  const auto file = WritePicture(u8"рисунок №1.bmp", TestPicture(40, 30, kBlack));
  ChoosePicture(file);
  EXPECT_EQ(form->ui->Label4->text(), QDir::toNativeSeparators(ToQString(file)));
  EXPECT_EQ(form->ui->size->text(), "4x3");
  Click(form->ui->Next);
  EXPECT_EQ(WizardStep, 3);
  EXPECT_EQ(PuzzleGrid.Cols, 4);
  EXPECT_EQ(PuzzleGrid.Cells[3][2], 1);
}

TEST_F(PicturePageTest, LargePictureIsScaledDownToFitAtTheTopLeft) {
  ChoosePicture(WritePicture("wide.bmp", TestPicture(2000, 1000, kBlack)));
  EXPECT_EQ(form->ui->size->text(), "200x100") << "the size comes from the picture, not the preview";
  EXPECT_EQ(Preview().size(), QSize(217, 108));
  const QImage shown = form->ui->Image2->grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(216, 107), qRgb(0, 0, 0));
  EXPECT_NE(shown.pixel(216, 108), qRgb(0, 0, 0)) << "below the preview";
}

TEST_F(PicturePageTest, DialogPreviewsTheHighlightedPicture) {
  const auto file = Picture100x80();
  QSize previewed;
  QString caption;
  const ModalAnswer answer([&](QWidget* modal) {
    auto* dialog = qobject_cast<TOpenPictureDialog*>(modal);
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{"Bitmaps (*.bmp)", "Все картинки (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)",
                           "Головоломки (*.jcp *.non *.xml)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Bitmaps (*.bmp)");
    if (ClickFileInList(dialog, ToQString(folder.path()), "p100x80.bmp")) {
      previewed = dialog->PreviewImage()->pixmap().size();
      caption = dialog->PreviewCaption()->text();
    }
    Cancel(dialog);
  });
  Click(form->ui->Button1);
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(previewed, QSize(100, 80));
  EXPECT_EQ(caption, "100 x 80");
}

TEST_F(PicturePageTest, CancelOrAPictureThatFailsChangesNothing) {
  ChoosePicture(Picture100x80());
  const QString name = form->ui->Label4->text();
  const QImage preview = Preview();

  {
    const ModalAnswer answer(Cancel);
    Click(form->ui->Button1);
    ASSERT_TRUE(answer.Answered());
  }
  EXPECT_EQ(form->ui->Label4->text(), name);
  EXPECT_EQ(Preview(), preview);
  EXPECT_EQ(form->ui->size->text(), "10x8");

  const std::vector<std::uint8_t> junk{'B', 'M', 1, 2, 3};
  WriteBytes(folder / "broken.bmp", junk);
  SeenBox box;
  {
    const MessageBoxAnswer close;
    ChoosePicture(folder / "broken.bmp");
    box = close.Seen();
  }
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.text.contains("broken.bmp")) << box.text.toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor outlived the failed load";
  EXPECT_EQ(form->ui->Label4->text(), name);
  EXPECT_EQ(Preview(), preview);
  EXPECT_EQ(form->ui->size->text(), "10x8");
}

TEST_F(PicturePageTest, CoefficientZeroIsReportedAndNextConvertsWithOne) {
  ChoosePicture(Picture100x80());
  QTest::mouseClick(form->ui->SpinEdit1, Qt::LeftButton, {}, QPoint(10, 11));
  ASSERT_TRUE(form->ui->SpinEdit1->hasFocus());
  QTest::keyClick(form->ui->SpinEdit1, Qt::Key_Home);
  SeenBox box;
  {
    const MessageBoxAnswer close;
    QTest::keyClick(form->ui->SpinEdit1, Qt::Key_Delete);
    box = close.Seen();
  }
  ASSERT_TRUE(BackToTheWindow());
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.text, "введите пожалуйста нормальное число");
  EXPECT_EQ(form->ui->SpinEdit1->text(), "0");
  EXPECT_EQ(form->ui->size->text(), "10x8");

  Click(form->ui->Next);
  EXPECT_EQ(form->ui->SpinEdit1->text(), "1");
  EXPECT_EQ(form->ui->size->text(), "100x80");
  EXPECT_EQ(WizardStep, 3);
  EXPECT_EQ(PuzzleGrid.Cols, 100);
  EXPECT_EQ(PuzzleGrid.Rows, 80);
}

// A PNG is offered by the second filter, previewed by the dialog and the page through the same
// reader, and converted.
TEST_F(PicturePageTest, PngPickedThroughTheFilterOfAllPictures) {
  TestPicture picture(100, 80);
  picture.Fill(0, 0, 30, 20, kBlack);
  const std::filesystem::path file = folder / "drawing.png";
  WriteBytes(file, EncodePng(picture));
  QString caption;
  const ModalAnswer answer([&](QWidget* modal) {
    auto* dialog = qobject_cast<TOpenPictureDialog*>(modal);
    ChooseFileType(dialog, "Все картинки (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)");
    if (ClickFileInList(dialog, ToQString(folder.path()), "drawing.png")) caption = dialog->PreviewCaption()->text();
    TypeFileNameAndAccept(dialog, ToQString(file));
  });
  Click(form->ui->Button1);
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(BackToTheWindow());
  EXPECT_EQ(caption, "100 x 80");
  EXPECT_EQ(form->ui->size->text(), "10x8");
  EXPECT_EQ(Preview().pixel(29, 19), qRgb(0, 0, 0));
  Click(form->ui->Next);
  ASSERT_EQ(WizardStep, 3);
  EXPECT_EQ(PuzzleGrid.Cols, 10);
  EXPECT_EQ(PuzzleGrid.Cells[2][1], 1);
  EXPECT_EQ(PuzzleGrid.Cells[3][1], 0);
}

// A grey photograph: at 255 nothing is white; a level or auto between its greys shows the
// light half white in the preview and leaves its cells empty.
TEST_F(PicturePageTest, WhiteLevelChangesThePreviewAndTheGrid) {
  TestPicture picture(20, 10, {230, 230, 230});
  picture.Fill(0, 0, 10, 10, {100, 100, 100});
  ChoosePicture(WritePicture("grey.bmp", picture));
  QSpinBox* level = form->ui->SpinEdit2;
  EXPECT_TRUE(level->isVisible());
  EXPECT_TRUE(form->ui->Label7->isVisible());
  EXPECT_EQ(level->value(), 255);
  EXPECT_FALSE(level->toolTip().isEmpty());
  EXPECT_EQ(Preview().pixel(15, 5), qRgb(230, 230, 230));

  struct Step {
    int value;
    QRgb lightHalf;
    int lightCell;
    QString caption;
  };
  const Step steps[] = {
      {200, qRgb(255, 255, 255), 0, "Белый от:"},
      {0, qRgb(255, 255, 255), 0, "Белый от (165):"},  // auto: the middle between the greys
      {255, qRgb(230, 230, 230), 1, "Белый от:"},
  };
  for (const Step& step : steps) {
    level->setValue(step.value);
    EXPECT_EQ(Preview().pixel(15, 5), step.lightHalf) << step.value;
    EXPECT_EQ(Preview().pixel(5, 5), qRgb(100, 100, 100)) << step.value;
    EXPECT_EQ(form->ui->Label7->text(), step.caption);
    Click(form->ui->Next);
    ASSERT_EQ(WizardStep, 3);
    EXPECT_EQ(PuzzleGrid.Cells[0][0], 1);
    EXPECT_EQ(PuzzleGrid.Cells[1][0], step.lightCell) << step.value;
    Click(form->ui->Back);
  }
  EXPECT_EQ(level->text(), "255");
  level->setValue(0);
  EXPECT_EQ(level->text(), "авто");
}

}  // namespace
}  // namespace talvek::test
