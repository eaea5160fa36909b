#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace talvek::test {

// Answers the next modal window that comes up (a dialog or a message box) from inside
// its own event loop, the way a person would: `answer` gets the window. With `kind`,
// only a window of that class is answered.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget*)> answer, const QMetaObject* kind = nullptr);
  ~ModalAnswer();
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  bool Answered() const { return answered_; }

 private:
  std::function<void(QWidget*)> answer_;
  const QMetaObject* kind_;
  QPointer<QWidget> outer_;
  QTimer timer_;
  bool answered_ = false;
};

// Reads and closes the next message box.
struct SeenBox {
  bool shown = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

class MessageBoxAnswer {
 public:
  MessageBoxAnswer();
  const SeenBox& Seen() const { return seen_; }

 private:
  SeenBox seen_;
  ModalAnswer answer_;
};

// Typical answers.
// Types `name` over the file dialog's name field, which it returns.
QLineEdit* TypeFileName(QWidget* fileDialog, const QString& name);
void TypeFileNameAndAccept(QWidget* fileDialog, const QString& name);
// Shows `folder` in the file dialog and clicks the file `name` in its list; false when it never shows up.
bool ClickFileInList(QWidget* fileDialog, const QString& folder, const QString& name);
void PressAccept(QWidget* fileDialog);
// Picks `filter` in the file dialog's list of file types with the arrow keys.
void ChooseFileType(QWidget* fileDialog, const QString& filter);
void Cancel(QWidget* dialog);
void PressOk(QWidget* messageBox);

}  // namespace talvek::test
