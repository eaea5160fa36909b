#pragma once

#include <QWidget>

namespace talvek {

// An etched line along the bottom edge: shadow on the second-to-last pixel row,
// highlight on the last.
class TBevel : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace talvek
