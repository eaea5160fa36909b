#pragma once

#include <string>
#include <vector>

#include "nonogram/Nonogram.h"

namespace talvek::test {

// A solved grid drawn as one string per row: '#' filled, anything else empty.
Solution SolutionOfRows(const std::vector<std::string>& rows);

// A grid like one made from a picture: smooth shapes, a few runs to a line, at any size.
Solution ShapesSolution(int cols, int rows);

// A photograph's grey dithered into cells: many short runs to a line, long clues.
Solution DitheredSolution(int cols, int rows);

// The numbers a sheet shows for a clue: an empty line shows 0.
std::vector<std::string> ShownNumbers(const LineClue& clue);

}  // namespace talvek::test
