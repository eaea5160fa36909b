#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace talvek::testing {

// Answers the next modal window that comes up (a dialog or a message box) from inside
// its own event loop, the way a person would: `answer` gets the window.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget*)> answer);
  ~ModalAnswer();
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  bool Answered() const { return answered_; }

 private:
  std::function<void(QWidget*)> answer_;
  QPointer<QWidget> outer_;
  QTimer timer_;
  bool answered_ = false;
};

// Typical answers.
void TypeFileNameAndAccept(QWidget* fileDialog, const QString& name);
void Cancel(QWidget* dialog);
void PressOk(QWidget* messageBox);

}  // namespace talvek::testing
