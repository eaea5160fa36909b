#include "ConvertCommandLine.h"

#include <charconv>

#include "ConvertPicture.h"
#include "FileErrorText.h"

namespace talvek {

const char* const kUsageText =
    "talvek-convert [-k K] [-o OUTPUT] PICTURE\n"
    "  -k, --coefficient K   cell side in picture pixels, a whole number 1..200 (default 10)\n"
    "  -o, --output FILE     write the puzzle to FILE exactly as named (default: standard output)\n"
    "  -h, --help            usage\n"
    "exit 0: done; 1: the picture can't be read or converted, or the output can't be written\n"
    "(the message on standard error; no output file is created or changed); 2: bad usage\n";

namespace {

std::filesystem::path PathFromUtf8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

std::optional<int> ParseCoefficient(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < MinCoefficient || value > MaxCoefficient) return std::nullopt;
  return value;
}

// Splits "--name=value" into its two halves; other arguments keep no value.
std::pair<std::string, std::optional<std::string>> SplitInlineValue(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ConvertRequest request;
  std::optional<std::string> picture;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      if (picture) return UsageError{"лишний аргумент " + Quoted(argument) + ": укажите один рисунок."};
      picture = argument;
      continue;
    }
    auto [name, value] = SplitInlineValue(argument);
    if (name == "--") {
      optionsEnded = true;
    } else if (name == "-h" || name == "--help") {
      return HelpRequest{};
    } else if (name == "-k" || name == "--coefficient" || name == "-o" || name == "--output") {
      if (!value) {
        if (i + 1 == arguments.size()) return UsageError{"после " + name + " нужно значение."};
        value = arguments[++i];
      }
      if (name == "-k" || name == "--coefficient") {
        const std::optional<int> coefficient = ParseCoefficient(*value);
        if (!coefficient)
          return UsageError{"коэффициент " + Quoted(*value) + " должен быть целым числом от " +
                            std::to_string(MinCoefficient) + " до " + std::to_string(MaxCoefficient) + "."};
        request.coefficient = *coefficient;
      } else {
        if (value->empty()) return UsageError{"пустое имя выходного файла."};
        request.output = PathFromUtf8(*value);
      }
    } else {
      return UsageError{"неизвестный параметр " + Quoted(argument) + "."};
    }
  }
  if (!picture) return UsageError{"не указан рисунок."};
  request.picture = PathFromUtf8(*picture);
  return request;
}

}  // namespace talvek
