#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace talvek {

struct ConvertRequest {
  int coefficient = 10;
  std::filesystem::path picture;
  std::optional<std::filesystem::path> output;  // standard output when empty
};

struct HelpRequest {};
struct VersionRequest {};

struct UsageError {
  std::string message;
};

using CommandLine = std::variant<ConvertRequest, HelpRequest, VersionRequest, UsageError>;

// Arguments after the program's name, each as UTF-8 text.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsageText;

}  // namespace talvek
