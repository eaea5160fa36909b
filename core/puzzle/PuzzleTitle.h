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

}  // namespace talvek
