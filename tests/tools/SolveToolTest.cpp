#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/JcpReader.h"
#include "formats/PuzzleFileIo.h"
#include "nonogram/PuzzleSolver.h"
#include "puzzle/JcpFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

// Runs the built talvek-solve as a process over small puzzles written for each verdict.

namespace talvek {
namespace {

namespace fs = std::filesystem;
using Outcome = test::ProgramOutcome;

// The output with each time as "S", since times vary.
std::string WithoutSeconds(const std::string& lines) {
  static const std::regex seconds("  [0-9]+\\.[0-9]{3}(  |\n)");
  return std::regex_replace(lines, seconds, "  S$1");
}

// Far too many lines to solve before the solver first looks at the clock: UNKNOWN at --budget 0.
std::string NoiseJcp() {
  std::mt19937 random(5);
  Solution grid(300, 300);
  for (std::uint8_t& cell : grid.cells) cell = random() % 2;
  return PuzzleFileText(grid);
}

class SolveToolTest : public ::testing::Test {
 protected:
  SolveToolTest() {
    Write("plus.jcp", "010\r\n111\r\n010\r\n");              // LINE
    Write("guess.jcp", "0000\r\n0000\r\n1001\r\n0110\r\n");  // BRANCH: each lower row fits three ways alone
    Write("two.jcp", "10\r\n00\r\n01\r\n");                  // MULT: or the other diagonal
    Write("none.non", "width 2\nheight 2\nrows\n1\n0\ncolumns\n0\n0\n");
    Write("noise.jcp", NoiseJcp());
    Write("garbled.non", "width 2\nheight two\n");
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  Outcome Run(const std::vector<std::string>& arguments, const std::string& stdoutTarget = "") {
    std::vector<std::string> argv{TALVEK_SOLVE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunProgram(argv, dir_.path(), stdoutTarget);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  test::TempDir dir_;
};

TEST_F(SolveToolTest, LinesAndExitCodes) {
  const struct {
    std::vector<std::string> arguments;
    std::string lines;  // with the folder's path cut off
    int exitCode;
  } cases[] = {
      {{Path("plus.jcp"), Path("guess.jcp")},
       "plus.jcp  3x3  LINE  S  level 2\nguess.jcp  4x4  BRANCH  S  level 8\n",
       0},
      {{Path("two.jcp")}, "two.jcp  2x3  MULT  S  4\n", 3},
      {{Path("none.non")}, "none.non  2x2  NONE  S\n", 4},
      {{"--budget", "0", Path("noise.jcp")}, "noise.jcp  300x300  UNKNOWN  S\n", 5},
      {{Path("missing.non")}, "", 1},
      // The most serious outcome wins, whatever the order: 1, then 4, then 3.
      {{Path("two.jcp"), Path("none.non")}, "two.jcp  2x3  MULT  S  4\nnone.non  2x2  NONE  S\n", 4},
      {{Path("none.non"), Path("two.jcp")}, "none.non  2x2  NONE  S\ntwo.jcp  2x3  MULT  S  4\n", 4},
      {{Path("none.non"), Path("missing.non"), Path("plus.jcp")},
       "none.non  2x2  NONE  S\nplus.jcp  3x3  LINE  S  level 2\n",
       1},
      {{"--budget=0", Path("noise.jcp"), Path("garbled.non")}, "noise.jcp  300x300  UNKNOWN  S\n", 1},
      // With --fix the repair decides: 0 when every puzzle was repaired, 5 when one was not in time.
      {{"--fix", Path("plus.jcp"), Path("guess.jcp"), Path("two.jcp")},
       "plus.jcp  3x3  LINE  S  level 2  fix 0\nguess.jcp  4x4  BRANCH  S  level 8  fix 1\ntwo.jcp  2x3  MULT  S  4  "
       "fix 1\n",
       0},
      {{"--fix", "--budget", "0", Path("noise.jcp")}, "noise.jcp  300x300  UNKNOWN  S\n", 5},
      {{"--fix", Path("none.non"), Path("two.jcp")}, "two.jcp  2x3  MULT  S  4  fix 1\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    std::string lines = outcome.out;
    for (std::size_t at; (at = lines.find(dir_.path().string() + "/")) != std::string::npos;)
      lines.erase(at, dir_.path().string().size() + 1);
    EXPECT_EQ(WithoutSeconds(lines), c.lines);
  }
}

TEST_F(SolveToolTest, FilesThatCannotBeReadAreNamedAndTheOthersStillSolved) {
  Write("picture.bmp", "BM");
  const Outcome outcome = Run({Path("missing.non"), Path("garbled.non"), Path("picture.bmp"), Path("plus.jcp")});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(WithoutSeconds(outcome.out), Path("plus.jcp") + "  3x3  LINE  S  level 2\n");
  EXPECT_NE(outcome.err.find("talvek-solve: Не удалось открыть файл «" + Path("missing.non") + "»"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("garbled.non"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("picture.bmp"), std::string::npos) << outcome.err;
}

TEST_F(SolveToolTest, BadUsageExitsWithTwo) {
  const std::vector<std::string> cases[] = {
      {},
      {"--budget"},
      {"--budget", "-1", Path("plus.jcp")},
      {"--budget", "86401", Path("plus.jcp")},
      {"--budget", "ten", Path("plus.jcp")},
      {"--budget", "nan", Path("plus.jcp")},
      {"--budget", "1e3", Path("plus.jcp")},
      {"--json=yes", Path("plus.jcp")},
      {"--frobnicate", Path("plus.jcp")},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("talvek-solve [--budget SECONDS]"), std::string::npos) << outcome.err;
  }
}

TEST_F(SolveToolTest, HelpTellsTheFormatsAndTheExitCodes) {
  const Outcome outcome = Run({"-h"});
  EXPECT_EQ(outcome.exitCode, 0);
  for (const char* part : {"FILE  COLSxROWS  VERDICT  SECONDS  [DIFFERING]  [level N]  [fix N]", "--solution", "--json",
                           "JSON Lines", "UNKNOWN", "the first of 1, 4, 3, 5", "--fix", "With --fix, 0 when"})
    EXPECT_NE(outcome.out.find(part), std::string::npos) << part << " is not in\n" << outcome.out;
}

TEST_F(SolveToolTest, OptionsEndAtTwoDashes) {
  Write("-plus.jcp", "010\r\n111\r\n010\r\n");
  const Outcome outcome = Run({"--", Path("-plus.jcp"), "--budget"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.out.find("-plus.jcp  3x3  LINE"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("«--budget»"), std::string::npos) << outcome.err;
}

TEST_F(SolveToolTest, SolutionIsTheAnswersAsJcpText) {
  const Outcome outcome = Run({"--solution", Path("plus.jcp"), Path("two.jcp"), Path("none.non")});
  EXPECT_EQ(outcome.exitCode, 4);
  EXPECT_EQ(WithoutSeconds(outcome.out),
            Path("plus.jcp") + "  3x3  LINE  S  level 2\n010\r\n111\r\n010\r\n" + Path("two.jcp") +
                "  2x3  MULT  S  4\n10\r\n00\r\n01\r\n01\r\n00\r\n10\r\n" + Path("none.non") + "  2x2  NONE  S\n");
}

TEST_F(SolveToolTest, FixGivesTheRepairedGridAndRefusesAPuzzleWithoutAGoal) {
  const Outcome plain = Run({"--fix", "--solution", Path("two.jcp"), Path("none.non")});
  EXPECT_EQ(plain.exitCode, 1);
  const std::string line = Path("two.jcp") + "  2x3  MULT  S  4  fix 1\n";
  ASSERT_EQ(WithoutSeconds(plain.out).substr(0, line.size()), line);
  const Nonogram repaired = ParseJcpText(plain.out.substr(plain.out.find('\n') + 1), "repaired.jcp");
  const Solution two = *ParseJcpText("10\r\n00\r\n01\r\n", "two.jcp").goal;
  int flipped = 0;
  for (std::size_t i = 0; i < two.cells.size(); ++i) flipped += repaired.goal->cells[i] != two.cells[i];
  EXPECT_EQ(flipped, 1);
  EXPECT_EQ(SolveNonogram(repaired).verdict, Verdict::LINE);
  EXPECT_EQ(plain.err,
            "talvek-solve: в файле «" + Path("none.non") + "» нет ответа («goal»), а --fix исправляет именно его.\n");

  const Outcome json = Run({"--fix", "--json", "--solution", Path("two.jcp"), Path("plus.jcp")});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  std::istringstream lines(json.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const nlohmann::json twoObject = nlohmann::json::parse(first), plus = nlohmann::json::parse(second);
  EXPECT_EQ(twoObject["verdict"], "MULT");
  EXPECT_EQ(twoObject["fix"], 1);
  EXPECT_EQ(twoObject["answers"], nlohmann::json::array({PuzzleFileText(*repaired.goal)}));
  EXPECT_EQ(plus["fix"], 0);
}

TEST_F(SolveToolTest, JsonHasOneObjectPerPuzzle) {
  const std::string odd = "кот \"в\" \\сапогах\t\xff.jcp";
  Write(odd, "10\r\n00\r\n01\r\n");
  const Outcome outcome = Run({"--json", "--solution", Path(odd), Path("missing.non"), Path("plus.jcp")});
  EXPECT_EQ(outcome.exitCode, 1);
  std::vector<nlohmann::json> objects;
  std::istringstream lines(outcome.out);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 3u) << outcome.out;

  const std::string replaced = "кот \"в\" \\сапогах\t\xef\xbf\xbd.jcp";  // the byte that is not UTF-8 as U+FFFD
  EXPECT_EQ(objects[0]["file"], Path(replaced));
  std::string hex;
  for (const char c : Path(odd)) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", unsigned(static_cast<unsigned char>(c)));
    hex += digits;
  }
  EXPECT_EQ(objects[0]["file_bytes"], hex);  // and whole, as it is on disk
  EXPECT_EQ(objects[0]["title"], "кот \"в\" \\сапогах ?");
  EXPECT_EQ(objects[0]["cols"], 2);
  EXPECT_EQ(objects[0]["rows"], 3);
  EXPECT_EQ(objects[0]["verdict"], "MULT");
  EXPECT_EQ(objects[0]["differing"], 4);
  EXPECT_FALSE(objects[0].contains("level"));
  EXPECT_TRUE(objects[0]["seconds"].is_number());
  EXPECT_EQ(objects[0]["answers"], nlohmann::json::array({"10\r\n00\r\n01\r\n", "01\r\n00\r\n10\r\n"}));

  EXPECT_EQ(objects[1]["file"], Path("missing.non"));
  EXPECT_FALSE(objects[1].contains("file_bytes"));
  EXPECT_EQ(objects[1]["error"],
            "Не удалось открыть файл «" + Path("missing.non") + "»: файл или папка не существует.");

  EXPECT_EQ(objects[2]["verdict"], "LINE");
  EXPECT_FALSE(objects[2].contains("differing"));
  EXPECT_EQ(objects[2]["level"], 2);
}

// A name with a newline, a tab or an escape byte can neither break a result's line nor forge
// one: shown escaped, as ls -b shows it, one line per puzzle; in JSON one object per line.
TEST_F(SolveToolTest, NamesCannotForgeLines) {
  const std::string names[] = {"a\nb.jcp", "tab\there.jcp", "esc\x1b[31m.jcp", "back\\slash.jcp"};
  const std::string shown[] = {"a\\nb.jcp", "tab\\there.jcp", "esc\\033[31m.jcp", "back\\\\slash.jcp"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    Write(name, "010\r\n111\r\n010\r\n");
    paths.push_back(Path(name));
  }
  const Outcome text = Run(paths);
  EXPECT_EQ(text.exitCode, 0) << text.err;
  std::string expected;
  for (const std::string& name : shown) expected += Path(name) + "  3x3  LINE  S  level 2\n";
  EXPECT_EQ(WithoutSeconds(text.out), expected);

  std::vector<std::string> arguments{"--json"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const Outcome json = Run(arguments);
  std::istringstream lines(json.out);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(nlohmann::json::parse(line)["file"], paths.at(count));
  EXPECT_EQ(count, paths.size());

  // A message quotes the name escaped too: one line on standard error.
  const Outcome missing = Run({Path("gone\n.non")});
  EXPECT_EQ(missing.err,
            "talvek-solve: Не удалось открыть файл «" + Path("gone\\n.non") + "»: файл или папка не существует.\n");
}

TEST_F(SolveToolTest, AFolderIsCalledAFolder) {
  fs::create_directory(dir_ / "puzzles");
  fs::create_directory(dir_ / "grid.jcp");
  for (const char* name : {"puzzles", "grid.jcp"}) {
    const Outcome outcome = Run({Path(name)});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "talvek-solve: Не удалось открыть файл «" + Path(name) + "»: это папка, а не файл.\n");
  }
}

TEST_F(SolveToolTest, APuzzleWithoutCellsIsRefused) {
  Write("empty lines.jcp", "\r\n\r\n\r\n");
  const Outcome outcome = Run({Path("empty lines.jcp")});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "talvek-solve: Не удалось прочитать кроссворд «" + Path("empty lines.jcp") +
                             "»: в кроссворде нет ни одной клетки: все строки пусты.\n");
}

TEST_F(SolveToolTest, OutputThatCannotBeWrittenExitsWithOne) {
  const Outcome outcome = Run({Path("plus.jcp")}, "/dev/full");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("диск переполнен"), std::string::npos) << outcome.err;
}

// The survey puzzles: each gets its published verdict, and its goal is the answer found.
TEST_F(SolveToolTest, SurveyPuzzlesGetTheirPublishedVerdicts) {
  const fs::path folder = TALVEK_NONOGRAM_DIR;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no puzzles at " << folder;
  const std::pair<const char*, const char*> cases[] = {
      {"webpbn-00001-dancer.non", "LINE"}, {"webpbn-00006-cat.non", "LINE"},
      {"webpbn-00016-knot.non", "LINE"},   {"webpbn-00021-skid.non", "LINE"},
      {"webpbn-00023-edge.non", "BRANCH"}, {"webpbn-00027-bucks.non", "BRANCH"},
      {"webpbn-00065-mum.non", "BRANCH"},  {"webpbn-00436-petroglyph.non", "BRANCH"},
      {"webpbn-00529-swing.non", "LINE"},  {"webpbn-06574-forever.non", "BRANCH"},
  };
  std::vector<std::string> argv{TALVEK_SOLVE, "--json", "--solution"};
  for (const auto& [name, verdict] : cases) argv.push_back((folder / name).string());
  const Outcome outcome = test::RunProgram(argv, dir_.path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  std::istringstream lines(outcome.out);
  for (const auto& [name, verdict] : cases) {
    SCOPED_TRACE(name);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json object = nlohmann::json::parse(line);
    EXPECT_EQ(object["file"], (folder / name).string());
    EXPECT_EQ(object["verdict"], verdict);
    EXPECT_EQ(object["answers"], nlohmann::json::array({PuzzleText(ReadPuzzleFile(folder / name), PuzzleFormat::Jcp)}));
  }
}

}  // namespace
}  // namespace talvek
