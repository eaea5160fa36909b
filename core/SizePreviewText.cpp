#include "SizePreviewText.h"

#include <stdexcept>

namespace talvek {

std::string SizePreviewText(std::int64_t width, std::int64_t height, int Coefficient) {
  if (Coefficient == 0) throw std::domain_error("коэффициент равен нулю");
  return std::to_string(width / Coefficient) + "x" + std::to_string(height / Coefficient);
}

}  // namespace talvek
