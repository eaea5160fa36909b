#include "WindowFont.h"

#include <QFont>
#include <QStringList>

namespace talvek {

void SubstituteWindowFont() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

}  // namespace talvek
