#pragma once

#include <QString>
#include <filesystem>

namespace talvek {

// Qt's names and the core's paths through UTF-16, which is right on every platform
// (wide-character paths on Windows, UTF-8 bytes elsewhere).
inline std::filesystem::path ToPath(const QString& name) { return std::filesystem::path(name.toStdU16String()); }
inline QString ToQString(const std::filesystem::path& file) { return QString::fromStdU16String(file.u16string()); }

}  // namespace talvek
