#include "tools/ConvertCommandLine.h"

#include <charconv>

#include "puzzle/ConvertPicture.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"
#include "tools/ExitStatus.h"
#include "tools/RepairLines.h"
#include "tools/VerdictLine.h"

namespace talvek {

std::string UsageText() {
  return std::string(
             "talvek-convert [-k K] [--white LEVEL] [--fill PERCENT] [--trim] [-f FORMAT] [-o OUTPUT]\n"
             "               [--title TEXT] PICTURE\n"
             "talvek-convert -f pdf [-k K] [--white LEVEL] [--fill PERCENT] [--trim] [-o OUTPUT] [--paper PAPER]\n"
             "               [--no-answer] [--title TEXT] [--budget SECONDS] PICTURE...\n"
             "talvek-convert --fix [-k K] [--white LEVEL] [--fill PERCENT] [--trim] [-f FORMAT] [-o OUTPUT]\n"
             "               [--budget SECONDS] PICTURE\n"
             "talvek-convert --check [--fix] [-k K | -k FROM-TO] [--white LEVEL] [--fill PERCENT] [--trim]\n"
             "               [--budget SECONDS] PICTURE\n"
             "PICTURE is a BMP, PNG, JPEG, GIF, WebP or TIFF file, known by its first bytes\n"
             "  -k, --coefficient K   cell side in picture pixels, a whole number 1..200 (default 10)\n"
             "      --white LEVEL     where white begins, for photographs: a pixel is white when its\n"
             "                        lightness (BT.601 luma, 0..255) is at least LEVEL, 1..255;\n"
             "                        255 (the default) counts pure white only; auto picks the level\n"
             "                        by Otsu's method from the picture's lightness\n"
             "      --fill PERCENT    a cell is filled when more than PERCENT % of its block's pixels are\n"
             "                        not white, 1..99 (default 50); a lower share keeps thin lines\n"
             "      --trim            drop the empty rows and columns at the grid's edges (a grid with no\n"
             "                        filled cell is kept whole)\n"
             "  -o, --output FILE     write the puzzle to FILE exactly as named (default: standard output)\n"
             "  -f, --format FORMAT   jcp: the answer grid; non: clues and goal; xml: webpbn XML;\n"
             "                        pdf: the sheet to print: a puzzle too large for a page as a poster\n"
             "                        whose pages tape together, its answer on one page at the back;\n"
             "                        several pictures make one book, the answers together at the back;\n"
             "                        svg: the same sheet as one drawing, to edit rather than print.\n"
             "                        Default: the extension of -o when it is one of these, else jcp\n"
             "      --title TEXT      the puzzle's title (default: the picture's name without extension)\n"
             "      --paper PAPER     with -f pdf: a4 (the default) or letter\n"
             "      --no-answer       with -f pdf: without the answer\n"
             "      --check           print the puzzle's verdict instead of writing it, as a line\n"
             "                        K  COLSxROWS  VERDICT  SECONDS  [DIFFERING]  [level N]  [fix N]\n"
             "                        and with -k FROM-TO one such line for each K from FROM to TO;\n"
             "                        a K whose grid is over 1001x1001 gets K  COLSxROWS  TOOBIG, one\n"
             "                        whose grid has no cells (the picture is smaller than one block)\n"
             "                        K  COLSxROWS  EMPTY, and the check goes on. Not with -o or -f\n"
             "      --fix             repair the puzzle first: flip the cells the picture decides least\n"
             "                        (blocks nearly half white), as few and as cheap as it can, until\n"
             "                        line logic alone solves it; the solver checks the result. Then\n"
             "                        the puzzle is written as without --fix, and standard error gets\n"
             "                        the line  fixed N  VERDICT  SECONDS  (N flipped cells, the repaired\n"
             "                        puzzle's verdict: LINE) and  ROW COL  for each flipped cell,\n"
             "                        counted from 1. With --check, each MULT or BRANCH line ends in\n"
             "                        fix N  when a repair was found\n") +
         kBudgetHelp +
         "                        (with --check, --fix or -f pdf only; with --fix the repair's time too;\n"
         "                        with -f pdf the check whose verdict the sheet's header gives)\n" +
         "  -h, --help            usage\n"
         "      --version         the version\n"
         "Verdicts:\n" +
         tool::kVerdictHelp + tool::kLevelHelp +
         "exit 0: done; 1: the picture can't be read or converted, gives no cells at K, or the\n"
         "output can't be written\n"
         "(the message on standard error; no output file is created or changed); 2: bad usage;\n"
         "5: with --fix, no repair was found within the budget (nothing is written)\n"
         "with --check, exit 0: every K gives one answer (LINE or BRANCH); 1: the picture can't be\n"
         "read, or a K's grid is too large or has no cells; 2: bad usage; and for any one K (the\n"
         "verdicts before any repair)\n" +
         tool::kCheckExitHelp;
}

namespace {

int ParseCoefficient(const std::string& text, const std::string& whole) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < MinCoefficient || value > MaxCoefficient)
    throw UsageError{"коэффициент " + Quoted(whole) + " должен быть целым числом от " + std::to_string(MinCoefficient) +
                     " до " + std::to_string(MaxCoefficient)};
  return value;
}

WhiteChoice ParseWhite(const std::string& text) {
  if (text == "auto") return {true, {}};
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < WhiteLevel::kLowest || value > WhiteLevel::kPureWhite)
    throw UsageError{"уровень белого " + Quoted(text) + " должен быть целым числом от " +
                     std::to_string(WhiteLevel::kLowest) + " до " + std::to_string(WhiteLevel::kPureWhite) +
                     " или auto"};
  return {false, WhiteLevel(value)};
}

FillShare ParseFill(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < FillShare::kLowest || value > FillShare::kHighest)
    throw UsageError{"доля закраски " + Quoted(text) + " должна быть целым числом от " +
                     std::to_string(FillShare::kLowest) + " до " + std::to_string(FillShare::kHighest)};
  return FillShare(value);
}

struct Coefficients {
  int first = 10;
  int last = 10;
  bool range = false;
};

// "K" or "FROM-TO".
Coefficients ParseCoefficients(const std::string& text) {
  const std::size_t dash = text.find('-', 1);
  if (dash == std::string::npos) {
    const int k = ParseCoefficient(text, text);
    return {k, k, false};
  }
  const Coefficients range{ParseCoefficient(text.substr(0, dash), text), ParseCoefficient(text.substr(dash + 1), text),
                           true};
  if (range.first > range.last) throw UsageError{"в диапазоне коэффициентов " + Quoted(text) + " начало больше конца"};
  return range;
}

PuzzleFormat ParseFormat(const std::string& text) {
  const std::optional<PuzzleFormat> format = PuzzleFormatNamed(text);
  if (!format) throw UsageError{"неизвестный формат " + Quoted(text) + ": есть jcp, non, xml, svg и pdf"};
  return *format;
}

// The format -o's extension names, jcp for any other name.
PuzzleFormat FormatOfName(const std::filesystem::path& output) {
  return PuzzleFormatFromExtension(output).value_or(PuzzleFormat::Jcp);
}

Paper ParsePaper(const std::string& text) {
  const std::optional<Paper> paper = PaperNamed(text);
  if (!paper) throw UsageError{"неизвестный размер бумаги " + Quoted(text) + ": есть a4 и letter"};
  return *paper;
}

CommandLine Parse(const std::vector<std::string>& arguments) {
  ArgumentList list(arguments);
  Coefficients coefficients;
  std::vector<std::filesystem::path> pictures;
  std::optional<std::filesystem::path> output;
  std::optional<std::string> title;
  std::optional<Paper> paper;
  bool noAnswer = false;
  std::optional<PuzzleFormat> format;
  std::optional<std::chrono::milliseconds> budget;
  WhiteChoice white;
  FillShare fill;
  bool check = false, fix = false, trim = false;
  while (list.Next()) {
    const std::string& name = list.Text();
    if (!list.IsOption()) {
      pictures.push_back(PathFromUtf8(name));
    } else if (name == "-h" || name == "--help") {
      return HelpRequest{};
    } else if (name == "--version") {
      list.TakeNoValue();
      return VersionRequest{};
    } else if (name == "-k" || name == "--coefficient") {
      coefficients = ParseCoefficients(list.Value());
    } else if (name == "-o" || name == "--output") {
      const std::string value = list.Value();
      if (value.empty()) throw UsageError{"пустое имя выходного файла"};
      output = PathFromUtf8(value);
    } else if (name == "-f" || name == "--format") {
      format = ParseFormat(list.Value());
    } else if (name == "--title") {
      title = list.Value();
    } else if (name == "--paper") {
      paper = ParsePaper(list.Value());
    } else if (name == "--no-answer") {
      list.TakeNoValue();
      noAnswer = true;
    } else if (name == "--white") {
      white = ParseWhite(list.Value());
    } else if (name == "--fill") {
      fill = ParseFill(list.Value());
    } else if (name == "--trim") {
      list.TakeNoValue();
      trim = true;
    } else if (name == "--budget") {
      budget = ParseBudget(list.Value());
    } else if (name == "--check") {
      list.TakeNoValue();
      check = true;
    } else if (name == "--fix") {
      list.TakeNoValue();
      fix = true;
    } else {
      list.RefuseUnknown();
    }
  }
  if (pictures.empty()) throw UsageError{"не указан рисунок"};
  if (check) {
    if (output || format) throw UsageError{"с --check кроссворд не записывается: -o и -f с ним не указывают"};
    if (title || paper || noAnswer)
      throw UsageError{"--title, --paper и --no-answer указывают, когда кроссворд записывается"};
    if (pictures.size() > 1)
      throw UsageError{"лишний аргумент " + Quoted(pictures[1]) + ": --check проверяет один рисунок"};
    return CheckRequest{coefficients.first,
                        coefficients.last,
                        pictures[0],
                        white,
                        budget.value_or(SolveLimits{}.budget),
                        fix,
                        fill,
                        trim};
  }
  if (coefficients.range) throw UsageError{"диапазон коэффициентов проверяют с --check"};
  if (!format) format = output ? FormatOfName(*output) : PuzzleFormat::Jcp;
  const bool pdf = *format == PuzzleFormat::Pdf;
  if (pictures.size() > 1 && !pdf)
    throw UsageError{"лишний аргумент " + Quoted(pictures[1]) +
                     ": несколько рисунков собираются только в один PDF (-f pdf), другие форматы берут один рисунок"};
  if ((paper || noAnswer) && !pdf) throw UsageError{"--paper и --no-answer указывают только с -f pdf"};
  if (title && *format == PuzzleFormat::Jcp) throw UsageError{"в файле .jcp нет названия: --title с ним не указывают"};
  if (budget && !fix && !pdf) throw UsageError{"--budget указывают только с --check, --fix или -f pdf"};
  return ConvertRequest{coefficients.first,
                        pictures,
                        white,
                        fill,
                        trim,
                        output,
                        *format,
                        fix,
                        budget.value_or(SolveLimits{}.budget),
                        title,
                        {paper.value_or(Paper::A4), !noAnswer}};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return ParsedOrUsageError<CommandLine>([&] { return Parse(arguments); });
}

}  // namespace talvek
