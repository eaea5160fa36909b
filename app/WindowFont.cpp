#include "app/WindowFont.h"

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace talvek {

void SubstituteWindowFont() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

void ShareWindowFont(const QWidget& window) { QApplication::setFont(window.font()); }

}  // namespace talvek
