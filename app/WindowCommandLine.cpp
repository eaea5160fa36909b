#include "app/WindowCommandLine.h"

#include <stdexcept>

#include "app/FileNames.h"

namespace talvek {

WindowCommandLine ParseWindowCommandLine(const QStringList& arguments) {
  WindowCommandLine line;
  bool options = true;
  for (const QString& argument : arguments) {
    if (options && argument == QLatin1String("--")) {
      options = false;
    } else if (options && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
      line.help = true;
    } else if (options && argument.startsWith(u'-') && argument.size() > 1) {
      throw std::invalid_argument(("неизвестный параметр «" + argument + "»").toStdString());
    } else if (line.file) {
      throw std::invalid_argument("открывается только один файл");
    } else {
      line.file = ToPath(argument);
    }
  }
  return line;
}

QString WindowUsageText() {
  return QStringLiteral(
      "talvek [FILE]\n"
      "Opens the window that makes a Japanese crossword (nonogram) from a picture.\n"
      "FILE, when given, opens at once: a picture (BMP, PNG, JPEG, GIF, WebP or TIFF) on the\n"
      "picture page, chosen; a puzzle (.jcp, .non with a goal or one answer, webpbn .xml) on the\n"
      "puzzle page, to check, edit, repair and save again\n"
      "  -h, --help   usage\n");
}

}  // namespace talvek
