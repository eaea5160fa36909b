#include "tools/JsonText.h"

#include <cstdio>

#include "text/Utf8.h"

namespace talvek::tool {

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    const char c = text[0];
    if (length == 0) {
      json += "\\ufffd";
    } else if (c == '"' || c == '\\') {
      json.append(1, '\\').append(1, c);
    } else if (c == '\n') {
      json += "\\n";
    } else if (c == '\r') {
      json += "\\r";
    } else if (c == '\t') {
      json += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
      json += escaped;
    } else {
      json.append(text.substr(0, length));
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return json + "\"";
}

std::string JsonFileMembers(std::string_view name) {
  std::string members = "\"file\":" + JsonString(name);
  for (std::string_view rest = name; !rest.empty();) {
    const std::size_t length = Utf8SequenceLength(rest);
    if (length == 0) {
      members += ",\"file_bytes\":\"";
      for (const char c : name) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", unsigned(static_cast<unsigned char>(c)));
        members += hex;
      }
      return members + "\"";
    }
    rest.remove_prefix(length);
  }
  return members;
}

}  // namespace talvek::tool
