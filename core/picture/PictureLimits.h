#pragma once

#include <cstdint>

namespace talvek {

// The most memory the program takes for any picture file, whatever size it declares.
inline constexpr std::uint64_t kMemoryLimit = std::uint64_t(256) << 20;
// What a reader's buffers may hold of it (rows kept whole, a library's own): the rest is the
// program's, its grid and the window's.
inline constexpr std::uint64_t kPictureMemoryLimit = kMemoryLimit - (std::uint64_t(64) << 20);

// The most bytes of rows a picture whose rows are read one after another (all but plain BMP)
// may give from a small file, one that holds less than a 64th of them: past it the decoding
// alone would take more than 30 s of one processor. A file that holds its rows takes the time
// its size says.
inline constexpr std::uint64_t kMaxSequentialRowBytes = std::uint64_t(8) << 30;
inline constexpr std::uint64_t kMaxSequentialRowsPerFileByte = 64;

// The largest width or height any reader accepts.
inline constexpr std::int32_t kMaxPictureSide = 1'000'000;

}  // namespace talvek
