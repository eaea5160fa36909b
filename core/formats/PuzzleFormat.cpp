#include "PuzzleFormat.h"

#include <algorithm>
#include <string>

namespace talvek {

std::optional<PuzzleFormat> PuzzleFormatFromExtension(const std::filesystem::path& file) {
  const std::u8string original = file.extension().u8string();
  std::string extension(original.begin(), original.end());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  if (extension == ".jcp") return PuzzleFormat::Jcp;
  if (extension == ".non") return PuzzleFormat::Non;
  if (extension == ".xml") return PuzzleFormat::Xml;
  if (extension == ".svg") return PuzzleFormat::Svg;
  if (extension == ".pdf") return PuzzleFormat::Pdf;
  return std::nullopt;
}

}  // namespace talvek
