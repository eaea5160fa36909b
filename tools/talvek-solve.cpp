// Solves nonograms from .non and .jcp files and tells whether each has one answer.

#include <exception>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "JsonText.h"
#include "SolveCommandLine.h"
#include "ToolMain.h"
#include "VerdictLine.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/JcpFile.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek::tool {

const char* const kName = "talvek-solve";

namespace {

std::string PlainReport(const std::string& file, const Nonogram& puzzle, const SolveReport& report, bool withAnswers) {
  std::string text = file + "  " + VerdictFields(report, puzzle.Cols(), puzzle.Rows()) + "\n";
  if (withAnswers)
    for (const Solution& answer : report.answers) text += PuzzleFileText(answer);
  return text;
}

std::string JsonReport(const std::string& file, const Nonogram& puzzle, const SolveReport& report, bool withAnswers) {
  std::string json = "{\"file\":" + JsonString(file) + ",\"title\":" + JsonString(puzzle.title) +
                     ",\"cols\":" + std::to_string(puzzle.Cols()) + ",\"rows\":" + std::to_string(puzzle.Rows()) +
                     ",\"verdict\":\"" + VerdictName(report.verdict) +
                     "\",\"seconds\":" + SecondsText(report.seconds, 6);
  if (report.verdict == Verdict::MULT) json += ",\"differing\":" + std::to_string(report.differing.size());
  if (withAnswers) {
    json += ",\"answers\":[";
    for (std::size_t i = 0; i < report.answers.size(); ++i) {
      if (i > 0) json += ',';
      json += JsonString(PuzzleFileText(report.answers[i]));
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
  } catch (const std::exception& error) {
    PrintError(error.what());
    if (request.json) PrintOut("{\"file\":" + JsonString(name) + ",\"error\":" + JsonString(error.what()) + "}\n");
    return kFailed;
  }
  const SolveReport report = SolveNonogram(puzzle, {.budget = request.budget});
  PrintOut(request.json ? JsonReport(name, puzzle, report, request.solution)
                        : PlainReport(name, puzzle, report, request.solution));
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
