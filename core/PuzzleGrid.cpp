#include "PuzzleGrid.h"

#include "platform/HugePages.h"

namespace talvek {

// Huge-page aligned: a conversion that fills the grid then costs a few page faults, not a thousand.
TALVEK_HUGE_PAGE_ALIGNED TPuzzleGrid PuzzleGrid;

}  // namespace talvek
