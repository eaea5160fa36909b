#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "nonogram/PuzzleSolver.h"
#include "tools/CommandLineArguments.h"

namespace talvek {

struct SolveRequest {
  std::chrono::milliseconds budget = SolveLimits{}.budget;  // for each puzzle
  bool solution = false;                                    // print the answers too
  bool json = false;
  bool fix = false;  // repair each puzzle's goal too
  std::vector<std::filesystem::path> puzzles;
};

using SolveCommandLine = std::variant<SolveRequest, HelpRequest, VersionRequest, UsageError>;

// Arguments after the program's name, each as UTF-8 text.
SolveCommandLine ParseSolveCommandLine(const std::vector<std::string>& arguments);

std::string SolveUsageText();

}  // namespace talvek
