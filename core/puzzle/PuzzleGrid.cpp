#include "puzzle/PuzzleGrid.h"

#include "platform/HugePages.h"

namespace talvek {

namespace {

// The grid in whole huge pages of its own, where the system has them: a conversion that
// fills the grid then costs a few page faults, not a thousand.
union GridStorage {
  constexpr GridStorage() : grid() {}
  TPuzzleGrid grid;
  unsigned char pages[platform::WholeHugePages(sizeof(TPuzzleGrid))];
};

TALVEK_HUGE_PAGE_ALIGNED GridStorage storage;

}  // namespace

TPuzzleGrid& PuzzleGrid = storage.grid;

}  // namespace talvek
