#pragma once

#include <cstddef>
#include <string_view>

namespace talvek {

// The length of the valid UTF-8 sequence at the start of a non-empty `text`, or 0 when the
// text does not start with one.
std::size_t Utf8SequenceLength(std::string_view text);

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

}  // namespace talvek
