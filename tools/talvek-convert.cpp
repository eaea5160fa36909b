// Converts a picture into a puzzle file from the command line, for batch use, or checks
// the puzzles it gives at a range of coefficients.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "formats/PrintSheet.h"
#include "formats/PuzzleFileIo.h"
#include "picture/PictureError.h"
#include "picture/PixelSource.h"
#include "platform/Cores.h"
#include "puzzle/AutoWhiteLevel.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/GridPuzzle.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleTitle.h"
#include "puzzle/SizePreviewText.h"
#include "repair/PuzzleRepair.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"
#include "tools/ConvertCommandLine.h"
#include "tools/ExitStatus.h"
#include "tools/InOrder.h"
#include "tools/RepairLines.h"
#include "tools/SheetPdf.h"
#include "tools/ToolMain.h"
#include "tools/VerdictLine.h"

namespace talvek::tool {

const char* const kName = "talvek-convert";

namespace {

std::string PuzzleBytes(const ConvertRequest& request) {
  // The grid straight to text: a .jcp needs no clues.
  if (request.format == PuzzleFormat::Jcp) return PuzzleFileText(PuzzleGrid);
  const Nonogram puzzle = PuzzleOfPicture(PuzzleGrid, request.picture);
  if (request.format == PuzzleFormat::Pdf) return SheetPdfBytes(PrintSheetOf(puzzle));
  return PuzzleText(puzzle, request.format);
}

// In pieces of a few rows: a large puzzle's text then never needs fresh memory of its size.
void WriteGridToStandardOutput() {
  constexpr std::int32_t kRowsAtOnce = 64;
  for (std::int32_t row = 0; row < PuzzleGrid.Rows; row += kRowsAtOnce)
    PrintOut(PuzzleFileLines(PuzzleGrid, row, std::min(kRowsAtOnce, PuzzleGrid.Rows - row)));
}

// A picture smaller than one block gives a puzzle without cells, which no file or verdict helps.
bool GridHasNoCells() { return PuzzleGrid.Cols == 0 || PuzzleGrid.Rows == 0; }

std::string NoCellsText(const std::filesystem::path& picture, int k) {
  const std::string block = std::to_string(k) + "×" + std::to_string(k);
  return "рисунок " + Quoted(picture) + " меньше одного блока " + block +
         " пикселей: в кроссворде не было бы ни одной клетки.";
}

// "auto" costs a pass over the picture of its own, before the conversion's.
WhiteLevel LevelOf(const WhiteChoice& white, const std::filesystem::path& picture) {
  return white.automatic ? AutoWhiteLevel(picture) : white.level;
}

// Converts into PuzzleGrid, with the white pixels of each cell only where the repair needs them:
// a plain conversion keeps its speed.
void ConvertFor(bool fix, int k, const std::filesystem::path& picture, WhiteLevel level, CellWhites& whites) {
  if (fix) {
    ConvertPicture(k, picture, whites, level);
  } else {
    ConvertPicture(k, picture, level);
  }
}

// The repair of a grid just converted, with the costs its picture gives.
RepairReport RepairOfGrid(const Solution& grid, const CellWhites& whites, std::chrono::milliseconds budget) {
  return RepairPuzzle(grid, FlipCosts(whites), {.budget = budget});
}

void ApplyToPuzzleGrid(const RepairReport& repair) {
  for (const CellPosition& cell : repair.flips) PuzzleGrid.Cells[cell.col][cell.row] ^= 1;
}

int Convert(const ConvertRequest& request) {
  try {
    if (request.output) RefuseSavingOverPicture(*request.output, request.picture);
    CellWhites whites;
    ConvertFor(request.fix, request.coefficient, request.picture, LevelOf(request.white, request.picture), whites);
    if (GridHasNoCells()) {
      PrintError(NoCellsText(request.picture, request.coefficient));
      return kFailed;
    }
    RepairReport repair;
    if (request.fix) {
      repair = RepairOfGrid(SolutionOf(PuzzleGrid), whites, request.budget);
      if (repair.verdict != Verdict::LINE) {
        PrintError(NoRepairText(request.budget));
        return kOutOfBudget;
      }
      ApplyToPuzzleGrid(repair);
    }
    if (request.output) {
      SavePuzzleBytes(*request.output, PuzzleBytes(request));
    } else if (request.format == PuzzleFormat::Jcp) {
      WriteGridToStandardOutput();
    } else {
      PrintOut(PuzzleBytes(request));
    }
    if (request.fix) std::fputs(FixedLines(repair).c_str(), stderr);
    return kDone;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kFailed;
  }
}

struct PictureSize {
  std::int32_t width;
  std::int32_t height;
};

PictureSize SizeOf(const std::filesystem::path& picture) {
  const PixelSource source(picture, PictureCodecs());
  return {source.Width(), source.Height()};
}

// What --check says about one coefficient.
struct CoefficientLine {
  std::string error;  // for standard error, when not empty
  std::string line;
  int code;
};

// The line for the coefficient `k`. The conversion writes the one PuzzleGrid, so conversions take
// turns through `converting`; the solving runs beside the others and stops with `stop`.
CoefficientLine CheckCoefficient(const CheckRequest& request, int k, PictureSize picture, WhiteLevel level,
                                 std::mutex& converting, const std::atomic<bool>& stop) {
  const std::string prefix = std::to_string(k) + "  ";
  CellWhites whites;
  Nonogram puzzle;
  {
    const std::lock_guard lock(converting);
    try {
      ConvertFor(request.fix, k, request.picture, level, whites);
    } catch (const PictureError& error) {
      // The picture's header was read already, so what is too large here is the grid at this k.
      if (error.Fault() != PictureFault::TooBig) throw;
      return {error.what(), prefix + SizePreviewText(picture.width, picture.height, k) + "  TOOBIG\n", kFailed};
    }
    if (GridHasNoCells())
      return {NoCellsText(request.picture, k), prefix + SizePreviewText(picture.width, picture.height, k) + "  EMPTY\n",
              kFailed};
    puzzle = PuzzleOfPicture(PuzzleGrid, request.picture);
  }
  const SolveReport report = SolveNonogram(puzzle, {.budget = request.budget, .cancel = &stop});
  std::string fix;
  if (request.fix && (report.verdict == Verdict::MULT || report.verdict == Verdict::BRANCH))
    fix = FixField(RepairOfGrid(*puzzle.goal, whites, request.budget));
  return {{}, prefix + VerdictFields(report, puzzle.Cols(), puzzle.Rows()) + fix + "\n", ExitCodeOf(report.verdict)};
}

int Check(const CheckRequest& request) {
  try {
    // A picture that can't be read gets one message, not one for every coefficient.
    const PictureSize picture = SizeOf(request.picture);
    const WhiteLevel level = LevelOf(request.white, request.picture);
    ExitStatus status;
    std::mutex converting;
    // The coefficients on every processor the process may use, their lines in order.
    RunInOrder<CoefficientLine>(
        request.last - request.first + 1, platform::UsableCores(),
        [&](int i, const std::atomic<bool>& stop) {
          return CheckCoefficient(request, request.first + i, picture, level, converting, stop);
        },
        [&](CoefficientLine& result) {
          if (!result.error.empty()) PrintError(result.error);
          PrintOut(result.line);
          status.Add(result.code);
        });
    return status.Code();
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kFailed;
  }
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  const CommandLine commandLine = ParseCommandLine(arguments);
  if (const auto* request = std::get_if<ConvertRequest>(&commandLine)) return Convert(*request);
  if (const auto* request = std::get_if<CheckRequest>(&commandLine)) return Check(*request);
  if (std::holds_alternative<VersionRequest>(commandLine)) return PrintVersion();
  if (std::holds_alternative<HelpRequest>(commandLine)) {
    PrintOut(UsageText());
    return kDone;
  }
  return RefuseUsage(std::get<UsageError>(commandLine).message, UsageText());
}

}  // namespace talvek::tool
