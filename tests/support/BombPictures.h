#pragma once

// Small files that declare huge pictures, of every kind and layout, for the memory and time
// benchmark and the test that holds the readers to the memory limit. Each picture is of one
// colour, and all but the patched ones are whole: a reader that takes them converts them.

#include <cstdint>
#include <filesystem>

namespace talvek::test {

// 8-bit grey through libtiff, deflate at its fastest: strips of `rowsPerStrip` rows, or square
// tiles of `tileSide` where it is not 0; `samples` 1 (grey), 3 (RGB) or 4 (CMYK, which only
// libtiff's RGBA reader reads).
void WriteConstantTiff(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height,
                       std::uint32_t rowsPerStrip, std::uint32_t tileSide, int samples);
// 8-bit grey, written chunk by chunk without the picture in memory.
void WriteConstantPng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height, bool interlaced);
// A frame of one palette index, its codes written directly: the longest string the code table
// holds, again and again. The frame starts `inset` pixels from the screen's top left corner.
void WriteConstantGif(const std::filesystem::path& file, std::uint16_t width, std::uint16_t height, bool interlaced,
                      std::uint16_t inset = 0);
// Grey through libjpeg; progressive keeps the whole picture's coefficients while it encodes.
void WriteConstantJpeg(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height, bool progressive);
// Through libwebp, lossy or lossless.
void WriteConstantWebp(const std::filesystem::path& file, int width, int height, bool lossless);

// A picture of 64 x 64 whose header is changed to say `width` x `height`: readers must refuse
// it from the header alone, before its data (which ends far too soon) is decoded.
void WritePatchedJpeg(const std::filesystem::path& file, std::uint16_t width, std::uint16_t height, bool progressive);
void WritePatchedWebp(const std::filesystem::path& file, int width, int height, bool lossless);

}  // namespace talvek::test
