#include "PuzzleGrid.h"

namespace talvek {

TPuzzleGrid PuzzleGrid;

}  // namespace talvek
