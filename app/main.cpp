#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/Unit1.h"
#include "app/WindowCommandLine.h"
#include "app/WindowFont.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  talvek::WindowCommandLine line;
  try {
    line = talvek::ParseWindowCommandLine(QApplication::arguments().mid(1));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "talvek: %s\n%s", error.what(), talvek::WindowUsageText().toUtf8().constData());
    return 2;
  }
  if (line.help) {
    std::fputs(talvek::WindowUsageText().toUtf8().constData(), stdout);
    return 0;
  }
  // Desktops match the running window to its menu entry and icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("talvek"));
  // The window speaks Russian whatever the system's language, and so should Qt's own
  // dialogs and buttons, their numbers and dates; without Qt's translations installed the
  // texts stay in English.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  talvek::TForm1 Form1;
  talvek::ShareWindowFont(Form1);
  Form1.show();
  // A full name, as the picture dialog gives one: page 2 shows it, and Save proposes its folder.
  if (line.file) {
    std::error_code failure;
    const std::filesystem::path full = std::filesystem::absolute(*line.file, failure);
    Form1.OpenFile(failure ? *line.file : full);
  }
  return application.exec();
}
