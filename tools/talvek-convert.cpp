// Converts a picture into a puzzle file from the command line, for batch use, or checks
// the puzzles it gives at a range of coefficients.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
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
#include "puzzle/SavePuzzleBytes.h"
#include "puzzle/SizePreviewText.h"
#include "repair/PuzzleRepair.h"
#include "text/FailureText.h"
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

// The request's rule for `picture`; "auto" costs a pass over the picture of its own, before the
// conversion's.
template <typename Request>
CellRule RuleOf(const Request& request, const std::filesystem::path& picture) {
  return {request.white.automatic ? AutoWhiteLevel(picture) : request.white.level, request.fill, request.trim};
}

// Converts into PuzzleGrid, with the white pixels of each cell only where the repair needs them:
// a plain conversion keeps its speed.
void ConvertFor(bool fix, int k, const std::filesystem::path& picture, const CellRule& rule, CellWhites& whites) {
  if (fix) {
    ConvertPicture(k, picture, whites, rule);
  } else {
    ConvertPicture(k, picture, rule);
  }
}

// The repair of a grid just converted, with the costs its picture gives.
RepairReport RepairOfGrid(const Solution& grid, const CellWhites& whites, std::chrono::milliseconds budget) {
  return RepairPuzzle(grid, FlipCosts(whites), {.budget = budget});
}

// The cells of the --keep areas, row by row; an area that reaches past the grid is refused.
std::vector<std::uint8_t> KeptCells(const std::vector<KeptArea>& areas, int cols, int rows) {
  std::vector<std::uint8_t> keep;
  if (areas.empty()) return keep;
  keep.assign(std::size_t(cols) * std::size_t(rows), 0);
  for (const KeptArea& area : areas) {
    if (area.lastRow >= rows || area.lastCol >= cols)
      throw std::runtime_error("область --keep " + std::to_string(area.firstRow + 1) + "," +
                               std::to_string(area.firstCol + 1) + ":" + std::to_string(area.lastRow + 1) + "," +
                               std::to_string(area.lastCol + 1) + " выходит за кроссворд: строк в нём " +
                               std::to_string(rows) + ", столбцов " + std::to_string(cols) + ".");
    for (int row = area.firstRow; row <= area.lastRow; ++row)
      for (int col = area.firstCol; col <= area.lastCol; ++col)
        keep[std::size_t(row) * std::size_t(cols) + std::size_t(col)] = 1;
  }
  return keep;
}

// How many coefficients on each side of a puzzle without a repair are tried for one that line
// logic alone solves, and each one's time.
constexpr int kNearCoefficients = 3;
constexpr std::chrono::seconds kNearBudget{1};

// Why a picture's puzzle was not written: no repair, with the coefficients near `k` whose puzzles
// line logic alone solves. PuzzleGrid is left alone.
std::string NoRepairOfPicture(const RepairReport& repair, int cells, int k, const std::filesystem::path& picture,
                              const CellRule& rule) {
  const int first = std::max(MinCoefficient, k - kNearCoefficients);
  const int last = std::min(MaxCoefficient, k + kNearCoefficients);
  std::vector<int> line;
  for (int other = first; other <= last; ++other) {
    if (other == k) continue;
    Solution near;
    try {
      near = PictureCells(other, picture, rule);
    } catch (const PictureError&) {
      continue;  // too large a grid at this coefficient
    }
    if (near.cols == 0 || near.rows == 0) continue;
    if (SolveNonogram(NonogramOf(near), {.budget = kNearBudget}).verdict == Verdict::LINE) line.push_back(other);
  }
  return NoRepairText(repair, cells, line, first, last);
}

void ApplyToPuzzleGrid(const RepairReport& repair) {
  for (const CellPosition& cell : repair.flips) PuzzleGrid.Cells[cell.col][cell.row] ^= 1;
}

// A picture that can't be written as asked: its message, and the exit code.
class ConvertFailure : public std::runtime_error {
 public:
  ConvertFailure(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// Converts the picture into PuzzleGrid, taking turns through `converting` (the one PuzzleGrid), and
// gives its cells in `grid`; with --fix, finds their repair, beside other pictures' conversions,
// and gives the repaired cells. `stop` cancels the repair, which is then not a failure of its own.
RepairReport ConvertAndRepair(const ConvertRequest& request, const std::filesystem::path& picture,
                              std::mutex& converting, Solution& grid, const std::atomic<bool>* stop) {
  CellWhites whites;
  const CellRule rule = RuleOf(request, picture);
  {
    const std::lock_guard lock(converting);
    ConvertFor(request.fix, request.coefficient, picture, rule, whites);
    if (GridHasNoCells()) throw ConvertFailure(kFailed, NoCellsText(picture, request.coefficient));
    grid = SolutionOf(PuzzleGrid);
  }
  if (!request.fix) return {};
  const std::vector<std::uint8_t> keep = KeptCells(request.keep, grid.cols, grid.rows);
  RepairReport repair =
      RepairPuzzle(grid, FlipCosts(whites), {.budget = request.budget, .cancel = stop}, {.keep = keep, .progress = {}});
  if (repair.verdict == Verdict::LINE) {
    grid = repair.repaired;
  } else if (!repair.cancelled) {
    throw ConvertFailure(kOutOfBudget,
                         NoRepairOfPicture(repair, int(grid.cells.size()), request.coefficient, picture, rule));
  }
  return repair;
}

// The puzzle's title: --title, or the picture's name.
std::string TitleFor(const ConvertRequest& request, const std::filesystem::path& picture) {
  return request.title ? CleanTitle(*request.title) : TitleOfFile(picture);
}

// A picture of a book, converted, repaired with --fix, and checked.
struct BookPuzzle {
  Nonogram puzzle;
  RepairReport repair;
  SheetVerdict verdict;
};

// The picture `i` of the book; its check runs beside the others and stops with `stop`.
BookPuzzle BookPuzzleOf(const ConvertRequest& request, int i, std::mutex& converting, const std::atomic<bool>& stop) {
  const std::filesystem::path& picture = request.pictures[std::size_t(i)];
  BookPuzzle book;
  Solution grid;
  book.repair = ConvertAndRepair(request, picture, converting, grid, &stop);
  book.puzzle = NonogramOf(grid, TitleFor(request, picture));
  // A repaired puzzle is solved again for its level; line logic settles it at once.
  book.verdict = SheetVerdictOf(SolveNonogram(book.puzzle, {.budget = request.budget, .cancel = &stop}));
  return book;
}

// The sheet of every picture, in order, each headed with its verdict (a repaired one's is the
// repair's). The pictures are checked side by side on every processor the process may use.
std::string SheetOfPictures(const ConvertRequest& request, std::vector<RepairReport>& repairs) {
  std::vector<BookPuzzle> books;
  std::mutex converting;
  RunInOrder<BookPuzzle>(
      int(request.pictures.size()), platform::UsableCores(),
      [&](int i, const std::atomic<bool>& stop) { return BookPuzzleOf(request, i, converting, stop); },
      [&](BookPuzzle& book) { books.push_back(std::move(book)); });
  std::vector<SheetPuzzle> entries;
  for (BookPuzzle& book : books) {
    entries.push_back({&book.puzzle, book.verdict});
    repairs.push_back(std::move(book.repair));
  }
  return SheetPdfBytes(PrintSheetOf(entries, {request.sheet.paper, request.sheet.answers}));
}

int Convert(const ConvertRequest& request) {
  try {
    if (request.output)
      for (const std::filesystem::path& picture : request.pictures) RefuseSavingOverPicture(*request.output, picture);
    std::vector<RepairReport> repairs;
    std::string bytes;
    if (request.format == PuzzleFormat::Pdf) {
      bytes = SheetOfPictures(request, repairs);
    } else {
      std::mutex converting;
      Solution grid;
      repairs.push_back(ConvertAndRepair(request, request.pictures[0], converting, grid, nullptr));
      if (request.fix) ApplyToPuzzleGrid(repairs[0]);
      // The grid straight to text: a .jcp needs no clues.
      if (request.format != PuzzleFormat::Jcp) {
        bytes = PuzzleText(NonogramOf(grid, TitleFor(request, request.pictures[0])), request.format);
      } else if (request.output) {
        bytes = PuzzleFileText(PuzzleGrid);
      }
    }
    if (request.output) {
      SavePuzzleBytes(*request.output, bytes);
    } else if (request.format == PuzzleFormat::Jcp) {
      WriteGridToStandardOutput();
    } else {
      PrintOut(bytes);
    }
    if (request.fix)
      for (const RepairReport& repair : repairs) std::fputs(FixedLines(repair).c_str(), stderr);
    return kDone;
  } catch (const ConvertFailure& failure) {
    PrintError(failure.what());
    return failure.Code();
  } catch (const std::exception&) {
    PrintError(FailureText(std::current_exception()));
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
CoefficientLine CheckCoefficient(const CheckRequest& request, int k, PictureSize picture, const CellRule& rule,
                                 std::mutex& converting, const std::atomic<bool>& stop) {
  const std::string prefix = std::to_string(k) + "  ";
  CellWhites whites;
  Nonogram puzzle;
  {
    const std::lock_guard lock(converting);
    try {
      ConvertFor(request.fix, k, request.picture, rule, whites);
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
    const CellRule rule = RuleOf(request, request.picture);
    ExitStatus status;
    std::mutex converting;
    // The coefficients on every processor the process may use, their lines in order.
    RunInOrder<CoefficientLine>(
        request.last - request.first + 1, platform::UsableCores(),
        [&](int i, const std::atomic<bool>& stop) {
          return CheckCoefficient(request, request.first + i, picture, rule, converting, stop);
        },
        [&](CoefficientLine& result) {
          if (!result.error.empty()) PrintError(result.error);
          PrintOut(result.line);
          status.Add(result.code);
        });
    return status.Code();
  } catch (const std::exception&) {
    PrintError(FailureText(std::current_exception()));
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
