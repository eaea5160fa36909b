// Qt's own dialogs and message boxes show in the window's font, whatever the system's default.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QMessageBox>

#include "app/WindowFont.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

class WindowFontTest : public WindowTest {
 protected:
  void TearDown() override {
    QApplication::setFont(systemFont_);
    WindowTest::TearDown();
  }

 private:
  const QFont systemFont_ = QApplication::font();
};

TEST_F(WindowFontTest, DialogsWithoutAParentUseTheWindowFont) {
  ShareWindowFont(*form);
  const QFontInfo window(form->font());
  const QMessageBox box;
  const QFileDialog dialog;
  for (const QWidget* shown : {static_cast<const QWidget*>(&box), static_cast<const QWidget*>(&dialog)}) {
    const QFontInfo font(shown->font());
    EXPECT_EQ(font.family(), window.family()) << shown->metaObject()->className();
    EXPECT_EQ(font.pointSize(), window.pointSize()) << shown->metaObject()->className();
    EXPECT_FALSE(font.fixedPitch()) << shown->metaObject()->className();
  }
}

}  // namespace
}  // namespace talvek::test
