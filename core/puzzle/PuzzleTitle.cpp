#include "puzzle/PuzzleTitle.h"

#include "text/Quoting.h"
#include "text/Utf8.h"

namespace talvek {

std::string CleanTitle(std::string_view title) {
  std::string clean;
  while (!title.empty()) {
    const std::size_t length = Utf8SequenceLength(title);
    const unsigned char lead = static_cast<unsigned char>(title[0]);
    if (length == 0) {
      clean += '?';
    } else if (lead < 0x20 || lead == 0x7F) {
      clean += ' ';
    } else {
      clean.append(title.substr(0, length));
    }
    title.remove_prefix(length == 0 ? 1 : length);
  }
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::string TitleOfFile(const std::filesystem::path& file) { return CleanTitle(DisplayName(file.stem())); }

}  // namespace talvek
