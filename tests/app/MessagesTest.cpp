// The message boxes: their title, the error text's full stop, the error guard, the about message.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ErrorGuard.h"
#include "app/Messages.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

TEST(MessagesTest, TitleComesFromTheExecutableName) {
  struct Case {
    QString file, title;
  };
  const Case cases[] = {
      {"talvek", "talvek"},     {"/usr/bin/talvek", "talvek"}, {"C:/Program Files/Talvek/TALVEK.EXE", "Talvek"},
      {"Talvek.exe", "Talvek"}, {"my.App.exe", "my"},          {"ЯПОНСКИЙ.exe", "Японский"},
      {"японский", "японский"}, {"tALVEK", "talvek"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleFromExecutableName(c.file), c.title) << c.file.toStdString();
}

TEST(MessagesTest, FullStopFollowsALastCharacterAboveTheDot) {
  struct Case {
    QString message, shown;
  };
  const Case cases[] = {
      {"", ""},           {"файл повреждён", "файл повреждён."},
      {"done.", "done."}, {"Disk full!", "Disk full!"},
      {"(x)", "(x)"},     {"wait-", "wait-"},
      {"10/", "10/."},    {"name «a.bmp»", "name «a.bmp»."},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message.toStdString();
}

TEST(ErrorGuardTest, WhatAHandlerThrowsEndsInTheErrorBox) {
  struct Case {
    std::string what;
    std::function<void()> handler;
    QString text;
  };
  const std::vector<Case> cases = {
      {"an error with a message", [] { throw std::runtime_error("Диск «D:» полон"); }, "Диск «D:» полон."},
      {"anything else", [] { throw 42; }, "Непредвиденная ошибка."},
  };
  QWidget window;
  for (const Case& c : cases) {
    const MessageBoxAnswer answer;
    RunGuarded(&window, c.handler);
    EXPECT_TRUE(answer.Seen().shown) << c.what;
    EXPECT_EQ(answer.Seen().icon, QMessageBox::Critical) << c.what;
    EXPECT_EQ(answer.Seen().title, ApplicationTitle()) << c.what;
    EXPECT_EQ(answer.Seen().text, c.text) << c.what;
  }
  bool ran = false;
  RunGuarded(&window, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

using AboutTest = WindowTest;

TEST_F(AboutTest, AboutButtonShowsNameVersionAuthorAndMail) {
  const SeenBox box = ClickAndCloseBox(form->ui->BitBtn1);
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
  EXPECT_EQ(box.title, ApplicationTitle());
  EXPECT_EQ(box.text, QString::fromUtf8("Программа: Talvek\tВерсия: " TALVEK_VERSION "\n\nАвтор: " TALVEK_AUTHOR_NAME
                                        "\tMail: " TALVEK_AUTHOR_MAIL));
}

}  // namespace
}  // namespace talvek::test
