#pragma once

#include <cstdint>

namespace talvek {

// The largest width or height any reader accepts.
inline constexpr std::int32_t kMaxPictureSide = 1'000'000;

}  // namespace talvek
