#include "tools/CommandLineArguments.h"

#include <charconv>
#include <cmath>

#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

std::filesystem::path PathFromUtf8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

bool ArgumentList::Next() {
  if (next_ == arguments_.size()) return false;
  const std::string& argument = arguments_[next_++];
  if (!optionsEnded_ && argument == "--") {
    optionsEnded_ = true;
    return Next();
  }
  isOption_ = !optionsEnded_ && argument.size() > 1 && argument[0] == '-';
  const std::size_t equals = argument.find('=');
  if (isOption_ && argument.rfind("--", 0) == 0 && equals != std::string::npos) {
    text_ = argument.substr(0, equals);
    inlineValue_ = argument.substr(equals + 1);
  } else {
    text_ = argument;
    inlineValue_.reset();
  }
  return true;
}

std::string ArgumentList::Value() {
  if (inlineValue_) return *inlineValue_;
  if (next_ == arguments_.size()) throw UsageError{"после " + text_ + " нужно значение"};
  return arguments_[next_++];
}

void ArgumentList::TakeNoValue() const {
  if (inlineValue_) throw UsageError{"параметр " + text_ + " не принимает значения"};
}

void ArgumentList::RefuseUnknown() const {
  throw UsageError{"неизвестный параметр " + Quoted(text_ + (inlineValue_ ? "=" + *inlineValue_ : ""))};
}

std::chrono::milliseconds ParseBudget(const std::string& text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !(seconds >= 0 && seconds <= kLongestBudgetSeconds))
    throw UsageError{"время " + Quoted(text) + " должно быть числом секунд от 0 до " +
                     std::to_string(kLongestBudgetSeconds)};
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

const char* const kBudgetHelp =
    "      --budget SECONDS  the solver's time for each puzzle: 0..86400, fractions allowed (default 10)\n";

}  // namespace talvek
