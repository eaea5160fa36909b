#pragma once

#include <QAbstractSpinBox>

namespace talvek {

// A number box with arrows whose text the user cannot type into: the arrows, the Up and Down
// keys and the mouse wheel step the value within its range, Page Up and Page Down by ten, the
// Delete key removes characters, and everything else that would change the text (typing,
// Backspace, cut, paste) is refused.
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int value READ value WRITE setValue)

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  void setMinValue(int min) { min_ = min; }
  void setMaxValue(int max) { max_ = max; }

  // The text read as a whole number, not clamped ("0" reads 0); a text that is no number reads as the minimum.
  int value() const;
  // Shows `value` held within the range.
  void setValue(int value);

  void stepBy(int steps) override;

 signals:
  // The text has changed; setting the text it already has raises nothing.
  void changed();

 protected:
  StepEnabled stepEnabled() const override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int Bounded(int value) const;

  int min_ = 0;
  int max_ = 100;
  int wheelTurned_ = 0;  // of the wheel, in eighths of a degree, short of a whole notch
};

}  // namespace talvek
