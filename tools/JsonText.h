#pragma once

#include <string>
#include <string_view>

namespace talvek::tool {

// `text` as a JSON string with its quotes. Valid UTF-8 stays as it is; quotes, backslashes and
// control characters are escaped; a byte that is not UTF-8 (a file name may hold any) becomes U+FFFD.
std::string JsonString(std::string_view text);

// The "file" member for a file's name `name`, and where the name is not UTF-8 also
// "file_bytes": its bytes in hex, which give it back whole.
std::string JsonFileMembers(std::string_view name);

}  // namespace talvek::tool
