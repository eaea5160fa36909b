#pragma once

#include <string>
#include <string_view>

namespace talvek {

// `text` with the characters that XML gives a meaning (& < > ") written as references.
std::string XmlEscaped(std::string_view text);

}  // namespace talvek
