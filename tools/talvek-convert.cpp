// Converts a BMP picture into a .jcp puzzle from the command line, for batch use.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ConvertCommandLine.h"
#include "ConvertPicture.h"
#include "FileErrorText.h"
#include "PuzzleFile.h"
#include "platform/NativeFile.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

void PrintError(const std::string& message) { std::fprintf(stderr, "talvek-convert: %s\n", message.c_str()); }

// In pieces of a few rows: a large puzzle's text then never needs fresh memory of its size.
void WritePuzzleToStandardOutput() {
  constexpr std::int32_t kRowsAtOnce = 64;
  const talvek::TPuzzleGrid& grid = talvek::PuzzleGrid;
  for (std::int32_t row = 0; row < grid.Rows; row += kRowsAtOnce)
    talvek::platform::WriteStandardOutput(talvek::PuzzleFileLines(grid, row, std::min(kRowsAtOnce, grid.Rows - row)));
}

int Convert(const talvek::ConvertRequest& request) {
  try {
    talvek::ConvertPicture(request.coefficient, request.picture);
    if (request.output) {
      talvek::PuzzleFileWriter::Write(*request.output);
    } else {
      try {
        WritePuzzleToStandardOutput();
      } catch (const std::system_error& error) {
        PrintError("Не удалось записать кроссворд в стандартный вывод: " + talvek::FileErrorText(error.code()) + ".");
        return kFailed;
      }
    }
    return kDone;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kFailed;
  }
}

int Run(const std::vector<std::string>& arguments) {
  const talvek::CommandLine commandLine = talvek::ParseCommandLine(arguments);
  if (const auto* request = std::get_if<talvek::ConvertRequest>(&commandLine)) return Convert(*request);
  if (std::holds_alternative<talvek::HelpRequest>(commandLine)) {
    std::fputs(talvek::kUsageText, stdout);
    return std::fflush(stdout) == 0 ? kDone : kFailed;
  }
  PrintError(std::get<talvek::UsageError>(commandLine).message);
  std::fputs(talvek::kUsageText, stderr);
  return kBadUsage;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(talvek::DisplayName(argv[i]));
  return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run({argv + 1, argv + argc}); }
#endif
