#pragma once

#include <QString>

class QWidget;

namespace talvek {

// The title every message box carries: the executable's name up to its first ".", its first
// letter as it stands and the rest in lower case ("TALVEK.EXE" gives "Talvek", "talvek" "talvek").
QString TitleFromExecutableName(const QString& fileName);
QString ApplicationTitle();

// An error text as the error box shows it: a "." is added when the last character sorts above ".".
QString WithFullStop(const QString& message);

// The plain message box: no icon, one OK button.
void ShowMessage(QWidget* parent, const QString& text);

// The error box: an error icon, one OK button and the message.
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace talvek
