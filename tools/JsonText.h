#pragma once

#include <string>
#include <string_view>

namespace talvek::tool {

// `text` as a JSON string with its quotes. Valid UTF-8 stays as it is; quotes, backslashes and
// control characters are escaped; a byte that is not UTF-8 (a file name may hold any) becomes U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace talvek::tool
