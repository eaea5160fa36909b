#include "PuzzleGrid.h"

#include <stdexcept>

#include "platform/HugePages.h"

namespace talvek {

// Huge-page aligned: a conversion that fills the grid then costs a few page faults, not a thousand.
TALVEK_HUGE_PAGE_ALIGNED TPuzzleGrid PuzzleGrid;

std::string SizePreviewText(std::int64_t width, std::int64_t height, int Coefficient) {
  if (Coefficient == 0) throw std::domain_error("коэффициент равен нулю");
  return std::to_string(width / Coefficient) + "x" + std::to_string(height / Coefficient);
}

}  // namespace talvek
