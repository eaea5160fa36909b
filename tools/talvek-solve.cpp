// Solves nonograms from .non and .jcp files and tells whether each has one answer.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/PuzzleFileIo.h"
#include "puzzle/JcpFile.h"
#include "repair/PuzzleRepair.h"
#include "text/Quoting.h"
#include "tools/ExitStatus.h"
#include "tools/JsonText.h"
#include "tools/RepairLines.h"
#include "tools/SolveCommandLine.h"
#include "tools/ToolMain.h"
#include "tools/VerdictLine.h"

namespace talvek::tool {

const char* const kName = "talvek-solve";

namespace {

// The grids printed with --solution: the repaired one with --fix, else the solver's answers.
std::vector<Solution> AnswersToPrint(const SolveReport& report, const RepairReport* repair) {
  if (repair == nullptr) return report.answers;
  if (repair->verdict != Verdict::LINE) return {};
  return {repair->repaired};
}

std::string PlainReport(const std::string& file, const Nonogram& puzzle, const SolveReport& report,
                        const RepairReport* repair, bool withAnswers) {
  std::string text = EscapedName(file) + "  " + VerdictFields(report, puzzle.Cols(), puzzle.Rows()) +
                     (repair ? FixField(*repair) : std::string()) + "\n";
  if (withAnswers)
    for (const Solution& answer : AnswersToPrint(report, repair)) text += PuzzleFileText(answer);
  return text;
}

std::string JsonReport(const std::string& file, const Nonogram& puzzle, const SolveReport& report,
                       const RepairReport* repair, bool withAnswers) {
  std::string json = "{";
  json += JsonFileMembers(file) + ",\"title\":" + JsonString(puzzle.title) +
          ",\"cols\":" + std::to_string(puzzle.Cols()) + ",\"rows\":" + std::to_string(puzzle.Rows()) +
          ",\"verdict\":\"" + VerdictName(report.verdict) + "\",\"seconds\":" + SecondsText(report.seconds, 6);
  if (report.verdict == Verdict::MULT) json += ",\"differing\":" + std::to_string(report.differing.size());
  if (report.level > 0) json += ",\"level\":" + std::to_string(report.level);
  if (repair != nullptr && repair->verdict == Verdict::LINE) json += ",\"fix\":" + std::to_string(repair->flips.size());
  if (withAnswers) {
    const std::vector<Solution> answers = AnswersToPrint(report, repair);
    json += ",\"answers\":[";
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (i > 0) json += ',';
      json += JsonString(PuzzleFileText(answers[i]));
    }
    json += "]";
  }
  return json + "}\n";
}

// Solves one file and prints its report; the exit code it calls for.
int SolveFile(const SolveRequest& request, const std::filesystem::path& file) {
  const std::string name = DisplayName(file);
  Nonogram puzzle;
  try {
    puzzle = ReadPuzzleFile(file);
    // The repair changes the picture the clues come from, which only a goal gives.
    if (request.fix && !puzzle.goal)
      throw std::runtime_error("в файле " + Quoted(file) + " нет ответа («goal»), а --fix исправляет именно его.");
  } catch (const std::exception& error) {
    PrintError(error.what());
    if (request.json) PrintOut("{" + JsonFileMembers(name) + ",\"error\":" + JsonString(error.what()) + "}\n");
    return kFailed;
  }
  const SolveReport report = SolveNonogram(puzzle, {.budget = request.budget});
  std::optional<RepairReport> repair;
  // Without a picture every cell costs the same.
  if (request.fix) repair = RepairPuzzle(*puzzle.goal, {}, {.budget = request.budget});
  const RepairReport* repaired = repair ? &*repair : nullptr;
  PrintOut(request.json ? JsonReport(name, puzzle, report, repaired, request.solution)
                        : PlainReport(name, puzzle, report, repaired, request.solution));
  if (repair) return repair->verdict == Verdict::LINE ? kDone : kOutOfBudget;
  return ExitCodeOf(report.verdict);
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  const SolveCommandLine commandLine = ParseSolveCommandLine(arguments);
  if (const auto* request = std::get_if<SolveRequest>(&commandLine)) {
    ExitStatus status;
    for (const std::filesystem::path& file : request->puzzles) status.Add(SolveFile(*request, file));
    return status.Code();
  }
  if (std::holds_alternative<VersionRequest>(commandLine)) return PrintVersion();
  if (std::holds_alternative<HelpRequest>(commandLine)) {
    PrintOut(SolveUsageText());
    return kDone;
  }
  return RefuseUsage(std::get<UsageError>(commandLine).message, SolveUsageText());
}

}  // namespace talvek::tool
