#include "formats/TextLines.h"

#include <cstdio>

#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

TextLines::TextLines(std::string_view text) : rest_(text) {
  // Some editors start a UTF-8 text with a byte order mark.
  if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
}

std::optional<std::string_view> TextLines::Next() {
  if (rest_.empty()) return std::nullopt;
  ++number_;
  const std::size_t end = rest_.find('\n');
  std::string_view line = rest_.substr(0, end);
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::string PuzzleReadMessage(const std::filesystem::path& file, const TextFault& fault) {
  std::string text = "Не удалось прочитать кроссворд " + Quoted(file);
  if (fault.line > 0) text += ", строка " + std::to_string(fault.line);
  return text + ": " + fault.cause + ".";
}

std::string_view Trimmed(std::string_view text, std::string_view spaces) {
  const std::size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::string Shown(std::string_view text) {
  constexpr std::size_t kLongest = 24;
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += char(byte);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      shown += code;
    }
  }
  if (text.size() > kLongest) shown += "…";
  return shown;
}

}  // namespace talvek
