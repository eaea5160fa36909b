#pragma once

#include <string>
#include <string_view>

namespace talvek {

// A puzzle's title as text every format can hold: valid UTF-8 kept, control characters as
// spaces, bytes that are not UTF-8 as '?', no spaces at either end.
std::string CleanTitle(std::string_view title);

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

}  // namespace talvek
