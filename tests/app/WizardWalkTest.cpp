// A person's walk with the mouse: from the welcome page to a saved puzzle file and back.

#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

using WizardWalkTest = WindowTest;

TEST_F(WizardWalkTest, FromTheWelcomePageToASavedPuzzleAndBack) {
  // A 120 x 90 picture, coefficient 10: 12 x 9 cells with a filled diagonal and a filled corner block.
  TestPicture picture(120, 90);
  std::string expected;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 12; ++col) {
      const bool filled = col == row || (col >= 10 && row >= 7);
      if (filled) picture.Fill(col * 10, row * 10, 10, 10, kBlack);
      expected += filled ? '1' : '0';
    }
    expected += "\r\n";
  }
  const auto file = WritePicture("walk.bmp", picture);

  Click(form->ui->Next);
  {
    const ModalAnswer choose([&](QWidget* dialog) {
      ASSERT_TRUE(ClickFileInList(dialog, ToQString(folder.path()), "walk.bmp"));
      PressAccept(dialog);
    });
    Click(form->ui->Button1);
    ASSERT_TRUE(choose.Answered());
    ASSERT_TRUE(BackToTheWindow());
  }
  EXPECT_EQ(form->ui->Label4->text(), QDir::toNativeSeparators(ToQString(file)));
  EXPECT_EQ(form->ui->size->text(), "12x9");

  Click(form->ui->Next);
  ASSERT_TRUE(form->ui->list3->isVisible());
  SaveAs("walk");
  const auto bytes = ReadBytes(folder / "walk.jcp");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  Click(form->ui->Back);
  EXPECT_TRUE(form->ui->list2->isVisible());
  EXPECT_EQ(form->ui->Label4->text(), QDir::toNativeSeparators(ToQString(file)));
  EXPECT_EQ(form->ui->SpinEdit1->text(), "10");
  EXPECT_FALSE(form->ui->Image2->pixmap().isNull());
  Click(form->ui->Back);
  EXPECT_TRUE(form->ui->list1->isVisible());
}

}  // namespace
}  // namespace talvek::test
