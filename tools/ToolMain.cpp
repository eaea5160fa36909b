#include "tools/ToolMain.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "platform/NativeFile.h"
#include "text/FailureText.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"
#include "tools/ExitStatus.h"

namespace talvek::tool {

namespace {

// Thrown by PrintOut: nothing more can be said on standard output.
struct OutputFailed {
  std::error_code code;
};

int RunReportingOutputFailure(const std::vector<std::string>& arguments) {
  try {
    return Run(arguments);
  } catch (const OutputFailed& failure) {
    PrintError("Не удалось записать в стандартный вывод: " + FileErrorText(failure.code) + ".");
    return kFailed;
  } catch (...) {
    // What the tool did not catch itself (no memory left, for one) still ends it with a message.
    PrintError(FailureText(std::current_exception()));
    return kFailed;
  }
}

}  // namespace

void PrintError(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kName, message.c_str()); }

void PrintOut(std::string_view text) {
  try {
    platform::WriteStandardOutput(text);
  } catch (const std::system_error& error) {
    throw OutputFailed{error.code()};
  }
}

int PrintVersion() {
  PrintOut(std::string(kName) + " " TALVEK_VERSION "\n");
  return kDone;
}

int RefuseUsage(const std::string& message, const std::string& usage) {
  PrintError(message + ".");
  std::fputs(usage.c_str(), stderr);
  return kBadUsage;
}

}  // namespace talvek::tool

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(talvek::DisplayName(argv[i]));
  return talvek::tool::RunReportingOutputFailure(arguments);
}
#else
int main(int argc, char** argv) { return talvek::tool::RunReportingOutputFailure({argv + 1, argv + argc}); }
#endif
