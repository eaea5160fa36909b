#include "text/Quoting.h"

#include <cstdio>

#include "text/Utf8.h"

namespace talvek {

namespace {

// The C escape of a control byte, or null.
const char* CEscape(unsigned char byte) {
  switch (byte) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

void AppendOctal(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    char code[8];
    std::snprintf(code, sizeof code, "\\%03o", unsigned(static_cast<unsigned char>(c)));
    out += code;
  }
}

}  // namespace

std::string EscapedName(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const std::size_t length = Utf8SequenceLength(name);
    const auto lead = static_cast<unsigned char>(name[0]);
    const bool c1Control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(name[1]) < 0xA0;
    if (const char* escape = CEscape(lead)) {
      out += escape;
    } else if (length == 0 || lead < 0x20 || lead == 0x7F || c1Control) {
      AppendOctal(out, name.substr(0, length == 0 ? 1 : length));
    } else {
      out += name.substr(0, length);
    }
    name.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

std::string DisplayName(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return {text.begin(), text.end()};
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

std::string Quoted(const std::filesystem::path& file) { return Quoted(EscapedName(DisplayName(file))); }

}  // namespace talvek
