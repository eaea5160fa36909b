#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace talvek {

// Walks a text line by line. A line ends at LF; a CR just before the LF belongs to the line
// end. A text that ends with a line end has no empty line after it.
class TextLines {
 public:
  explicit TextLines(std::string_view text);

  // The next line without its end, or nothing after the last.
  std::optional<std::string_view> Next();
  // The number, from 1, of the line Next returned last.
  int Number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// A fault in a puzzle's text: the line (0 when the fault is in no one line) and a Russian phrase.
struct TextFault {
  int line;
  std::string cause;
};

[[noreturn]] inline void RefuseLine(int line, std::string cause) { throw TextFault{line, std::move(cause)}; }

// The message of a PuzzleReadError for a fault in `file`.
std::string PuzzleReadMessage(const std::filesystem::path& file, const TextFault& fault);

// `text` without the `spaces` at either end.
std::string_view Trimmed(std::string_view text, std::string_view spaces);

// A piece of the file's text fit for a message: cut short when long, odd bytes shown as codes.
std::string Shown(std::string_view text);

}  // namespace talvek
