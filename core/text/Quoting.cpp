#include "text/Quoting.h"

namespace talvek {

std::string DisplayName(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return {text.begin(), text.end()};
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

std::string Quoted(const std::filesystem::path& file) { return Quoted(DisplayName(file)); }

}  // namespace talvek
