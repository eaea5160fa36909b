#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the tools' command-line parsers share. They do no I/O: they turn the arguments into a
// request or a usage error that the tool then acts on.

namespace talvek {

struct HelpRequest {};
struct VersionRequest {};

struct UsageError {
  std::string message;
};

std::filesystem::path PathFromUtf8(const std::string& text);

// What `parse` returns, or the UsageError it throws.
template <class CommandLine, class Parse>
CommandLine ParsedOrUsageError(Parse parse) {
  try {
    return parse();
  } catch (const UsageError& error) {
    return error;
  }
}

// The arguments one at a time: options, whose value is given as "--name=value" or as the next
// argument, and operands. A lone "--" ends the options. The faults it finds throw UsageError.
class ArgumentList {
 public:
  explicit ArgumentList(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  // Moves to the next argument; false after the last.
  bool Next();
  bool IsOption() const { return isOption_; }
  // The option's name without "=value", or the operand.
  const std::string& Text() const { return text_; }
  // The option's value; it must have one.
  std::string Value();
  // An option that takes no value must not be given one.
  void TakeNoValue() const;
  [[noreturn]] void RefuseUnknown() const;

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  bool optionsEnded_ = false;
  bool isOption_ = false;
  std::string text_;
  std::optional<std::string> inlineValue_;
};

// The solver's budget: seconds, a number from 0 to kLongestBudgetSeconds, a fraction allowed.
inline constexpr int kLongestBudgetSeconds = 86400;
std::chrono::milliseconds ParseBudget(const std::string& text);

// The budget's line in the help texts.
extern const char* const kBudgetHelp;

}  // namespace talvek
