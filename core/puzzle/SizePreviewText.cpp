#include "puzzle/SizePreviewText.h"

#include <stdexcept>

namespace talvek {

std::string SizePreviewText(std::int64_t width, std::int64_t height, int Coefficient) {
  if (Coefficient == 0) throw std::domain_error("коэффициент равен нулю");
  return GridSizeText(width / Coefficient, height / Coefficient);
}

std::string GridSizeText(std::int64_t cols, std::int64_t rows) {
  return std::to_string(cols) + "x" + std::to_string(rows);
}

}  // namespace talvek
