#include "formats/PuzzleFormat.h"

#include <algorithm>
#include <string>

namespace talvek {

namespace {

struct NamedFormat {
  PuzzleFormat format;
  std::string_view name;
};

constexpr NamedFormat kFormats[] = {
    {PuzzleFormat::Jcp, "jcp"}, {PuzzleFormat::Non, "non"}, {PuzzleFormat::Xml, "xml"},
    {PuzzleFormat::Svg, "svg"}, {PuzzleFormat::Pdf, "pdf"},
};

}  // namespace

std::string_view PuzzleFormatName(PuzzleFormat format) {
  for (const NamedFormat& known : kFormats)
    if (known.format == format) return known.name;
  return {};
}

std::optional<PuzzleFormat> PuzzleFormatNamed(std::string_view name) {
  for (const NamedFormat& known : kFormats)
    if (known.name == name) return known.format;
  return std::nullopt;
}

std::optional<PuzzleFormat> PuzzleFormatFromExtension(const std::filesystem::path& file) {
  const std::u8string original = file.extension().u8string();
  std::string extension(original.begin(), original.end());
  if (extension.empty()) return std::nullopt;
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return PuzzleFormatNamed(std::string_view(extension).substr(1));
}

}  // namespace talvek
