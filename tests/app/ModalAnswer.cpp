#include "ModalAnswer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace talvek::testing {

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer)
    : answer_(std::move(answer)), outer_(QApplication::activeModalWidget()) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == outer_ || !modal->isVisible()) return;
    timer_.stop();
    answered_ = true;
    answer_(modal);
  });
  timer_.start();
}

ModalAnswer::~ModalAnswer() { timer_.stop(); }

void TypeFileNameAndAccept(QWidget* fileDialog, const QString& name) {
  auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

void Cancel(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

void PressOk(QWidget* messageBox) {
  QTest::mouseClick(qobject_cast<QMessageBox*>(messageBox)->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace talvek::testing
