#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace talvek {

// The file's name as UTF-8 text for a message, whatever the platform's own encoding.
std::string DisplayName(const std::filesystem::path& file);

// A name for a line of text, as `ls -b` shows it: a backslash doubled, the controls \a \b \t
// \n \v \f \r so written, every other control byte, DEL, C1 control or byte that is not UTF-8
// as \ooo in octal; the rest of UTF-8 as it is. So no name can break or forge a line.
std::string EscapedName(std::string_view name);

// A name as the messages quote it: «name», a file's name escaped.
std::string Quoted(const std::string& text);
std::string Quoted(const std::filesystem::path& file);

}  // namespace talvek
