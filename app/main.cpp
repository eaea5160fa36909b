#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/Unit1.h"
#include "app/WindowFont.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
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
  return application.exec();
}
