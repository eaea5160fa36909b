// The window's file dialogs: the completion list closes with its dialog, the detail
// columns fit their texts, and a run leaves the settings that all Qt programs share alone.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>

#include "tests/app/Patience.h"
#include "tests/app/WindowFixture.h"

namespace talvek::test {
namespace {

class FileDialogTest : public WindowTest {
 protected:
  // Clicks `control` the way the platform delivers a click: to the window, where a popup
  // that is still up takes it first.
  void ClickInTheWindow(QWidget* control) {
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, control->mapTo(form.get(), control->rect().center()));
  }

  // Page 3 for a small picture.
  void ShowPuzzle() {
    Click(form->ui->Next);
    ChoosePicture(WritePicture("picture.bmp", TestPicture(30, 20)));
    Click(form->ui->Next);
    ASSERT_EQ(WizardStep, 3);
  }
};

struct CompletionCase {
  std::string dialog;
  // The wizard's page, and the button there that opens the dialog.
  int page;
  QString opener;
  // The file that the list offers. Without `typed`, its full name is typed; with it, the
  // dialog shows the file's folder and `typed` is typed there.
  std::filesystem::path offered;
  QString typed;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.dialog; }

class CompletionListTest : public FileDialogTest, public ::testing::WithParamInterface<CompletionCase> {
 protected:
  void ToPage(int page) {
    if (page == 2)
      Click(form->ui->Next);
    else
      ShowPuzzle();
  }
};

TEST_P(CompletionListTest, EnterWhileTheListIsUpClosesItWithTheDialog) {
  const CompletionCase& c = GetParam();
  ToPage(c.page);
  const std::filesystem::path offered = WritePicture(c.offered, TestPicture(10, 10));
  QPointer<QWidget> list;
  bool listShown = false;
  const ModalAnswer answer([&](QWidget* dialog) {
    // A short name completes from what the dialog has read of the folder.
    if (!c.typed.isEmpty() && !ClickFileInList(dialog, ToQString(folder.path()), ToQString(c.offered)))
      return Cancel(dialog);
    const QString name = c.typed.isEmpty() ? ToQString(offered) : c.typed;
    QLineEdit* edit = TypeFileName(dialog, name);
    list = edit->completer()->popup();
    // The dialog, while it settles, may put its remembered name back over the typed one.
    listShown = QTest::qWaitFor(
        [&] {
          if (edit->text() != name) TypeFileName(dialog, name);
          return edit->text() == name && list->isVisible();
        },
        kPatienceMs);
    if (!listShown) return Cancel(dialog);
    // Keys go to the list while it is up, as the platform sends them.
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
  });
  Click(form->findChild<QPushButton*>(c.opener));
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(listShown) << "no completion list";
  EXPECT_FALSE(list->isVisible()) << "the list outlived its dialog";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_TRUE(BackToTheWindow());
  ClickInTheWindow(form->ui->Back);
  EXPECT_EQ(WizardStep, c.page - 1) << "the first click after the dialog went astray";

  // Opened again, the dialog shows the old name selected, so that typing replaces it.
  Click(form->ui->Next);
  const ModalAnswer again([&](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_FALSE(edit->text().isEmpty());
    EXPECT_EQ(edit->selectedText(), edit->text());
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), "x");
    Cancel(dialog);
  });
  Click(form->findChild<QPushButton*>(c.opener));
  ASSERT_TRUE(again.Answered());
}

// The open dialog with the full name of a picture; the save dialog with a name that
// starts like a saved puzzle.
INSTANTIATE_TEST_SUITE_P(BothDialogs, CompletionListTest,
                         ::testing::Values(CompletionCase{"open", 2, "Button1", "pic one.bmp", ""},
                                           CompletionCase{"save", 3, "Button2", "cat.jcp", "cat"}),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) { return info.param.dialog; });

// The text that `view` paints in a cell: what its delegate writes into the style option.
QString CellText(const QAbstractItemView* view, const QModelIndex& index) {
  // The delegate's initStyleOption, reached through a class that makes it public.
  struct Options : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
  };
  QStyleOptionViewItem option;
  option.locale = view->locale();
  const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(index));
  (delegate->*&Options::initStyleOption)(&option, index);
  return option.text;
}

// The window speaks Russian whatever the system's language; so does the dialog's detail view.
class DetailViewTest : public FileDialogTest {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    FileDialogTest::SetUp();
  }
  void TearDown() override {
    FileDialogTest::TearDown();
    QLocale::setDefault(before_);
  }

 private:
  const QLocale before_;
};

TEST_F(DetailViewTest, ColumnsFitTheirTextsWithSizesAndDatesInTheWindowsLanguage) {
  Click(form->ui->Next);
  const auto picture = WritePicture("pic one.bmp", TestPicture(10, 10));
  std::filesystem::create_directory(folder / "folder");
  const QFileInfo file(ToQString(picture));
  const ModalAnswer answer([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setDirectory(ToQString(folder.path()));
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    const auto* files = qobject_cast<const QFileSystemModel*>(view->model());
    // The folder and the file's details are read in the background.
    QModelIndex name;
    const bool read = QTest::qWaitFor(
        [&] {
          name = files->index(file.absoluteFilePath());
          return files->rowCount(view->rootIndex()) == 2 && !files->type(name).isEmpty();
        },
        kPatienceMs);
    if (!read) return Cancel(dialog);
    const QModelIndex size = name.siblingAtColumn(1);
    const QModelIndex date = name.siblingAtColumn(3);
    EXPECT_EQ(CellText(view, size), QLocale().formattedDataSize(file.size()));
    EXPECT_EQ(CellText(view, date), QLocale().toString(file.lastModified(), QLocale::ShortFormat));
    // Public in QAbstractItemView, where the header asks for the texts' width.
    const QAbstractItemView* cells = view;
    const auto fits = [&](int column) {
      return view->header()->sectionSize(column) >= cells->sizeHintForColumn(column);
    };
    const auto widths = [&] {
      QString text;
      for (const int column : {1, 2, 3})
        text += QStringLiteral(" %1/%2").arg(view->header()->sectionSize(column)).arg(cells->sizeHintForColumn(column));
      return text.toStdString();
    };
    // The columns are fitted once the folder is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(1) && fits(2) && fits(3); }, kPatienceMs))
        << "size, type and date columns, wide / their texts:" << widths();
    Cancel(dialog);
  });
  Click(form->ui->Button1);
  ASSERT_TRUE(answer.Answered());
}

// What the user's settings shared by all Qt programs hold before a run.
struct SharedSettingsCase {
  std::string name;
  std::function<void(QSettings&)> write;
};

void PrintTo(const SharedSettingsCase& c, std::ostream* os) { *os << c.name; }

class SharedSettingsTest : public FileDialogTest, public ::testing::WithParamInterface<SharedSettingsCase> {
 protected:
  void SetUp() override {
    // Only ever the tests' own settings, which the tests' main keeps in a folder of their own.
    const QString own = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(!own.isEmpty() && File().startsWith(own)) << File().toStdString();
    ownFile_ = true;
    QFile::remove(File());
    {
      QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
      GetParam().write(settings);
    }
    before_ = Contents();
    folderBefore_ = QFileInfo::exists(Folder());
    FileDialogTest::SetUp();
  }
  void TearDown() override {
    FileDialogTest::TearDown();
    if (ownFile_) QFile::remove(File());
    // As the tests' main made it, for the tests after this one.
    if (QDir().mkpath(Folder()))
      QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  static QString File() { return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(); }
  static QString Folder() { return QFileInfo(File()).absolutePath(); }
  // The file's text; none when there is no file.
  static std::optional<std::string> Contents() {
    QFile file(File());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
  }

  bool ownFile_ = false;
  std::optional<std::string> before_;
  bool folderBefore_ = false;
};

TEST_P(SharedSettingsTest, ARunLeavesThemAsItFoundThem) {
  Click(form->ui->Next);
  {
    // A look at the folder in detail, as a person may choose.
    const ModalAnswer answer([](QWidget* dialog) {
      qobject_cast<QFileDialog*>(dialog)->setViewMode(QFileDialog::Detail);
      Cancel(dialog);
    });
    Click(form->ui->Button1);
    ASSERT_TRUE(answer.Answered());
  }
  ChoosePicture(WritePicture("picture.bmp", TestPicture(30, 20)));
  Click(form->ui->Next);
  SaveAs(QStringLiteral("cat"));
  ASSERT_TRUE(std::filesystem::exists(folder / "cat.jcp"));
  form.reset();
  EXPECT_EQ(Contents(), before_);
  EXPECT_EQ(QFileInfo::exists(Folder()), folderBefore_);
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheRun, SharedSettingsTest,
    ::testing::Values(SharedSettingsCase{"no_file", [](QSettings&) {}},
                      // A user who has no ~/.config at all.
                      SharedSettingsCase{"no_folder",
                                         [](QSettings& settings) {
                                           QDir(QFileInfo(settings.fileName()).absolutePath()).removeRecursively();
                                         }},
                      // What another Qt program's dialog left, beside the settings of another part of Qt.
                      SharedSettingsCase{"another_programs",
                                         [](QSettings& settings) {
                                           settings.beginGroup(QStringLiteral("FileDialog"));
                                           settings.setValue("history", QStringList{"file:///home", "file:///srv"});
                                           settings.setValue("lastVisited", "file:///srv");
                                           settings.setValue("qtVersion", "6.2.4");
                                           settings.setValue("shortcuts", QStringList{"file:", "file:///home"});
                                           settings.setValue("sidebarWidth", 150);
                                           settings.setValue("viewMode", "Detail");
                                           settings.endGroup();
                                           settings.setValue("Qt/customColors/0", 0xff0000u);
                                         }}),
    [](const ::testing::TestParamInfo<SharedSettingsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace talvek::test
