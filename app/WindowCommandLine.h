#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace talvek {

// What the window was started with, after Qt took its own options.
struct WindowCommandLine {
  bool help = false;
  std::optional<std::filesystem::path> file;  // a picture or a puzzle to open
};

// Reads the arguments after the program's name; a bad line throws std::invalid_argument with
// the Russian message to print.
WindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

// What --help prints.
QString WindowUsageText();

}  // namespace talvek
