#include "app/SpinEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace talvek {

namespace {

bool MovesOrCopies(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy);
  }
}

// Shift+Delete is cut.
bool DeletesForward(const QKeyEvent* key) {
  return key->key() == Qt::Key_Delete && !(key->modifiers() & Qt::ShiftModifier);
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  // The middle button would paste the selection.
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
}

int TSpinEdit::value() const {
  bool isNumber = false;
  const int number = text().toInt(&isNumber);
  return isNumber ? number : min_;
}

int TSpinEdit::Bounded(int value) const { return std::clamp(value, min_, std::max(min_, max_)); }

void TSpinEdit::setValue(int value) {
  const QString text = QString::number(Bounded(value));
  if (text != lineEdit()->text()) lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) { setValue(value() + steps); }

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

bool TSpinEdit::event(QEvent* event) {
  if (event->type() == QEvent::InputMethod) return true;
  return QAbstractSpinBox::event(event);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
    return true;
  return QAbstractSpinBox::eventFilter(watched, event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // Page Up and Page Down step by ten: the spin box's own page step.
  const bool steps = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp ||
                     event->key() == Qt::Key_PageDown;
  if (steps || MovesOrCopies(event) || DeletesForward(event)) {
    QAbstractSpinBox::keyPressEvent(event);
  } else {
    event->ignore();
  }
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  // Only a move of the focus inside the window puts the value back in range, not a
  // message box or another window taking it.
  const bool staysInWindow = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  if (staysInWindow && Bounded(value()) != value()) setValue(value());
  QAbstractSpinBox::focusOutEvent(event);
}

// One step for each notch of the wheel, whatever the modifiers; a touchpad's small turns add up to notches.
void TSpinEdit::wheelEvent(QWheelEvent* event) {
  constexpr int kNotch = 120;
  wheelTurned_ += event->angleDelta().y();
  const int steps = wheelTurned_ / kNotch;
  wheelTurned_ -= steps * kNotch;
  if (steps != 0) stepBy(steps);
  event->accept();
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace talvek
