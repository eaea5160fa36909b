#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bands/WhiteLevel.h"
#include "formats/PuzzleFormat.h"
#include "formats/SheetPaper.h"
#include "nonogram/PuzzleSolver.h"
#include "puzzle/FillShare.h"
#include "tools/CommandLineArguments.h"

namespace talvek {

// --white: a level, or "auto" for the one Otsu's method picks for the picture.
struct WhiteChoice {
  bool automatic = false;
  WhiteLevel level;  // where not automatic
};

// The sheet's own options, for -f pdf.
struct SheetRequest {
  Paper paper = Paper::A4;
  bool answers = true;
};

struct ConvertRequest {
  int coefficient = 10;
  std::vector<std::filesystem::path> pictures;  // one, or with -f pdf several for one book
  WhiteChoice white;
  FillShare fill;
  bool trim = false;
  std::optional<std::filesystem::path> output;  // standard output when empty
  PuzzleFormat format = PuzzleFormat::Jcp;
  bool fix = false;                                         // repaired before it is written
  std::chrono::milliseconds budget = SolveLimits{}.budget;  // the repair's, or the sheet's check
  std::optional<std::string> title;                         // instead of the picture's name
  SheetRequest sheet;
};

// --check: the verdict of the puzzle at each coefficient from `first` to `last`.
struct CheckRequest {
  int first = 10;
  int last = 10;
  std::filesystem::path picture;
  WhiteChoice white;
  std::chrono::milliseconds budget = SolveLimits{}.budget;
  bool fix = false;  // each MULT and BRANCH line says how many flips repair it
  FillShare fill;
  bool trim = false;
};

using CommandLine = std::variant<ConvertRequest, CheckRequest, HelpRequest, VersionRequest, UsageError>;

// Arguments after the program's name, each as UTF-8 text.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace talvek
