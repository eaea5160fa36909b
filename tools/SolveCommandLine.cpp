#include "tools/SolveCommandLine.h"

#include "tools/ExitStatus.h"
#include "tools/VerdictLine.h"

namespace talvek {

std::string SolveUsageText() {
  return std::string(
             "talvek-solve [--budget SECONDS] [--fix] [--solution] [--json] PUZZLE...\n"
             "Solves each puzzle (.non and webpbn .xml: clues, and the goal if given; .jcp: a grid,\n"
             "whose clues are its runs) and prints one line for it:\n"
             "  FILE  COLSxROWS  VERDICT  SECONDS  [DIFFERING]  [level N]  [fix N]\n") +
         kBudgetHelp +
         "      --fix             also repair the puzzle: flip as few cells of its grid (a .jcp's, a\n"
         "                        .non's goal; a .non without one is refused) as it can, until line\n"
         "                        logic alone solves it, as the solver checks; the line ends in\n"
         "                        fix N  (N flipped cells) when a repair was found within the budget\n"
         "                        (\"fix\" in JSON), and --solution gives the repaired grid instead\n"
         "                        of the answers\n" +
         "      --solution        after each line, the answer as .jcp text: a line of 0 and 1 for each\n"
         "                        of the ROWS rows, ending in CR LF; for MULT two answers, the goal first\n"
         "                        when the file gives one; none for NONE and UNKNOWN\n"
         "      --json            instead of the lines, one JSON object per PUZZLE, each on a line of its\n"
         "                        own (JSON Lines): {\"file\", \"title\", \"cols\", \"rows\", \"verdict\",\n"
         "                        \"seconds\", \"differing\" (MULT only), \"level\" (LINE and BRANCH), \"fix\"\n"
         "                        (with --fix), \"answers\" (with --solution: the .jcp texts)}, or\n"
         "                        {\"file\", \"error\"} for a file that can't be read\n"
         "  -h, --help            usage\n"
         "      --version         the version\n"
         "Verdicts:\n" +
         tool::kVerdictHelp + tool::kLevelHelp +
         "A file that can't be read gets its message on standard error, and the others are still solved.\n"
         "exit 0: every puzzle has one answer (LINE or BRANCH); 1: a file can't be read, or the output\n"
         "can't be written; 2: bad usage; and for any one puzzle\n" +
         tool::kCheckExitHelp +
         "With --fix, 0 when every puzzle was repaired (or needed no repair), 5 when one was not\n"
         "within the budget, 1 and 2 as before.\n";
}

namespace {

SolveCommandLine Parse(const std::vector<std::string>& arguments) {
  ArgumentList list(arguments);
  SolveRequest request;
  while (list.Next()) {
    const std::string& name = list.Text();
    if (!list.IsOption()) {
      request.puzzles.push_back(PathFromUtf8(name));
    } else if (name == "-h" || name == "--help") {
      return HelpRequest{};
    } else if (name == "--version") {
      list.TakeNoValue();
      return VersionRequest{};
    } else if (name == "--budget") {
      request.budget = ParseBudget(list.Value());
    } else if (name == "--solution") {
      list.TakeNoValue();
      request.solution = true;
    } else if (name == "--json") {
      list.TakeNoValue();
      request.json = true;
    } else if (name == "--fix") {
      list.TakeNoValue();
      request.fix = true;
    } else {
      list.RefuseUnknown();
    }
  }
  if (request.puzzles.empty()) throw UsageError{"не указан ни один кроссворд"};
  return request;
}

}  // namespace

SolveCommandLine ParseSolveCommandLine(const std::vector<std::string>& arguments) {
  return ParsedOrUsageError<SolveCommandLine>([&] { return Parse(arguments); });
}

}  // namespace talvek
