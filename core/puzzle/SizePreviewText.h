#pragma once

#include <cstdint>
#include <string>

namespace talvek {

// "10x8" for a 100 x 80 picture and coefficient 10. Throws std::domain_error for k == 0.
std::string SizePreviewText(std::int64_t width, std::int64_t height, int Coefficient);

// "COLSxROWS", the way the size preview writes a puzzle's size.
std::string GridSizeText(std::int64_t cols, std::int64_t rows);

}  // namespace talvek
