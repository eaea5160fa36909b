#include "app/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace talvek {

QString TitleFromExecutableName(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const QString stem = name.left(name.indexOf(u'.'));
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() { return TitleFromExecutableName(QCoreApplication::applicationFilePath()); }

QString WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  // File names may hold "<" and "&"; the text is never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) { ShowBox(parent, QMessageBox::NoIcon, text); }

void ShowErrorBox(QWidget* parent, const QString& message) {
  ShowBox(parent, QMessageBox::Critical, WithFullStop(message));
}

}  // namespace talvek
