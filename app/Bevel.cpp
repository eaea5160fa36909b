#include "app/Bevel.h"

#include <QPainter>

namespace talvek {

void TBevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int bottom = height() - 1;
  painter.fillRect(0, bottom - 1, width(), 1, palette().color(QPalette::Dark));
  painter.fillRect(0, bottom, width(), 1, palette().color(QPalette::Light));
}

}  // namespace talvek
