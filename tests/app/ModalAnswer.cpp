#include "tests/app/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "tests/app/Patience.h"

namespace talvek::test {

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer, const QMetaObject* kind)
    : answer_(std::move(answer)), kind_(kind), outer_(QApplication::activeModalWidget()) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == outer_ || !modal->isVisible()) return;
    if (kind_ != nullptr && !modal->metaObject()->inherits(kind_)) return;
    // A person answers the window once it is in front; before that it may still reset itself.
    // On a busy machine the offscreen platform can lose the activation of a new window, so
    // ask for it again, as a click on the window would. (Its QWindow counts as active while
    // the window it belongs to is: ask the widget, which has the keyboard only when in front.)
    if (!modal->isActiveWindow()) {
      modal->activateWindow();
      return;
    }
    timer_.stop();
    answered_ = true;
    answer_(modal);
  });
  timer_.start();
}

ModalAnswer::~ModalAnswer() { timer_.stop(); }

MessageBoxAnswer::MessageBoxAnswer()
    : answer_(
          [this](QWidget* modal) {
            auto* box = static_cast<QMessageBox*>(modal);
            seen_ = {true, box->icon(), box->windowTitle(), box->text(), box->standardButtons()};
            PressOk(box);
          },
          &QMessageBox::staticMetaObject) {}

namespace {

QPushButton* AcceptButton(QWidget* fileDialog) {
  auto* buttons = fileDialog->findChild<QDialogButtonBox*>();
  return buttons->button(qobject_cast<QFileDialog*>(fileDialog)->acceptMode() == QFileDialog::AcceptOpen
                             ? QDialogButtonBox::Open
                             : QDialogButtonBox::Save);
}

}  // namespace

namespace {

void TypeInto(QLineEdit* edit, const QString& text) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  for (const QChar c : text) {
    // Qt Test knows keys only for ASCII; other letters come as text, the way an input method sends them.
    if (c.unicode() < 0x80)
      QTest::keyClick(edit, char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace

QLineEdit* TypeFileName(QWidget* fileDialog, const QString& name) {
  auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  TypeInto(edit, name);
  return edit;
}

void TypeFileNameAndAccept(QWidget* fileDialog, const QString& name) {
  auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QPushButton* accept = AcceptButton(fileDialog);
  // The dialog settles in the background (it reads folders, and puts the remembered file back
  // into the name field) and may overwrite what was typed: type until the field holds the name
  // and the dialog takes it. The completion list is kept out of the way, since it would take
  // the Return key for itself.
  const bool taken = QTest::qWaitFor(
      [&] {
        if (edit->text() != name) TypeInto(edit, name);
        if (QCompleter* completer = edit->completer()) completer->popup()->hide();
        if (edit->text() != name || !accept->isEnabled()) return false;
        QTest::keyClick(edit, Qt::Key_Return);
        return !fileDialog->isVisible();
      },
      kPatienceMs);
  if (!taken) ADD_FAILURE() << "the file dialog never took the name " << name.toStdString();
}

bool ClickFileInList(QWidget* fileDialog, const QString& folder, const QString& name) {
  qobject_cast<QFileDialog*>(fileDialog)->setDirectory(folder);
  auto* list = fileDialog->findChild<QListView*>(QStringLiteral("listView"));
  QModelIndex item;
  // The folder is read in the background.
  const bool listed = QTest::qWaitFor(
      [&] {
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
          const QModelIndex index = model->index(row, 0, list->rootIndex());
          if (index.data().toString() == name) item = index;
        }
        return item.isValid();
      },
      kPatienceMs);
  if (listed) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
  return listed;
}

void PressAccept(QWidget* fileDialog) { QTest::mouseClick(AcceptButton(fileDialog), Qt::LeftButton); }

void ChooseFileType(QWidget* fileDialog, const QString& filter) {
  auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  const int wanted = types->findText(filter);
  if (wanted < 0) {
    ADD_FAILURE() << "the file dialog offers no type " << filter.toStdString();
    return;
  }
  while (types->currentIndex() != wanted)
    QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

void Cancel(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

void PressOk(QWidget* messageBox) {
  QTest::mouseClick(qobject_cast<QMessageBox*>(messageBox)->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace talvek::test
