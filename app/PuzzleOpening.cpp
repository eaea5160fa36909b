#include "app/PuzzleOpening.h"

#include <string>

#include "formats/PuzzleFileIo.h"
#include "formats/PuzzleFormat.h"
#include "formats/PuzzleReadError.h"
#include "nonogram/PuzzleSolver.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& cause) {
  throw PuzzleReadError("Не удалось открыть кроссворд " + Quoted(file) + ": " + cause + ".");
}

// Why clues without a goal give no one grid to show.
std::string NoGridCause(const SolveReport& report, const SolveLimits& limits) {
  switch (report.verdict) {
    case Verdict::MULT:
      return "в файле нет ответа, а у подсказок несколько решений";
    case Verdict::NONE:
      return "в файле нет ответа, а у подсказок нет ни одного решения";
    default:
      return "в файле нет ответа, а решение подсказок не найдено за " +
             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.budget).count()) + " с";
  }
}

}  // namespace

bool IsPuzzleFile(const std::filesystem::path& file) {
  const std::optional<PuzzleFormat> format = PuzzleFormatFromExtension(file);
  return format == PuzzleFormat::Jcp || format == PuzzleFormat::Non || format == PuzzleFormat::Xml;
}

Nonogram ReadPuzzleToOpen(const std::filesystem::path& file, const SolveLimits& limits) {
  Nonogram puzzle = ReadPuzzleFile(file);
  if (puzzle.Cols() == 0 || puzzle.Rows() == 0) Refuse(file, "в кроссворде нет ни одной клетки");
  if (puzzle.goal) return puzzle;
  const SolveReport report = SolveNonogram(puzzle, limits);
  if (report.verdict != Verdict::LINE && report.verdict != Verdict::BRANCH) Refuse(file, NoGridCause(report, limits));
  puzzle.goal = report.answers.front();
  return puzzle;
}

}  // namespace talvek
