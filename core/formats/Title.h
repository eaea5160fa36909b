#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace talvek {

// A puzzle's title as text every format can hold: valid UTF-8 kept, control characters as
// spaces, bytes that are not UTF-8 as '?', no spaces at either end.
std::string CleanTitle(std::string_view title);

// The title a puzzle takes from its file or picture: the name without its extension.
std::string TitleOfFile(const std::filesystem::path& file);

// The length of the valid UTF-8 sequence at the start of a non-empty `text`, or 0 when the
// text does not start with one.
std::size_t Utf8SequenceLength(std::string_view text);

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

}  // namespace talvek
