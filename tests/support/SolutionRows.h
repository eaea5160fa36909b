#pragma once

#include <string>
#include <vector>

#include "nonogram/Nonogram.h"

namespace talvek::test {

// A solved grid drawn as one string per row: '#' filled, anything else empty.
Solution SolutionOfRows(const std::vector<std::string>& rows);

}  // namespace talvek::test
