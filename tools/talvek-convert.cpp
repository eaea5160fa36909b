// Converts a BMP picture into a .jcp puzzle from the command line, for batch use.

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

// What --help and --version print; a closed or full standard output fails the run.
int PrintToStandardOutput(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 ? kDone : kFailed;
}

void PrintError(const std::string& message) { std::fprintf(stderr, "talvek-convert: %s\n", message.c_str()); }

int Convert(const talvek::ConvertRequest& request) {
  try {
    talvek::ConvertPicture(request.coefficient, request.picture);
    if (request.output) {
      talvek::PuzzleFileWriter::Write(*request.output);
    } else {
      try {
        talvek::platform::WriteStandardOutput(talvek::PuzzleFileText(talvek::PuzzleGrid));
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
  if (std::holds_alternative<talvek::HelpRequest>(commandLine)) return PrintToStandardOutput(talvek::kUsageText);
  if (std::holds_alternative<talvek::VersionRequest>(commandLine))
    return PrintToStandardOutput("talvek-convert " TALVEK_VERSION "\n");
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
