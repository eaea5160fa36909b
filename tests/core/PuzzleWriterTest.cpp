/*
 * Checks the text that PuzzleText gives for a puzzle in the Non, Xml, Jcp and Svg formats byte by
 * byte, so a changed space or line end fails. Non text is also parsed again and compared field by
 * field with the puzzle it came from. The saving tests go through WritePuzzleFile in a temporary
 * folder and check that a failed save leaves the earlier file alone. Title cleaning and the choice
 * of a format by file extension are tested on tables of cases.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "formats/NonReader.h"
#include "formats/PrintSheet.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleTitle.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SolutionRows.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::SolutionOfRows;

// Three columns, two rows, an empty row and an empty column, and a title that needs escaping.
Nonogram Tiny() { return NonogramOf(SolutionOfRows({"##.", "..."}), "Cat & \"Dog\" <1>"); }

// The fields are compared one by one so that a failure names the part that differs. Two puzzles
// that both lack a goal count as equal.
void ExpectSameNonogram(const Nonogram& read, const Nonogram& written) {
  EXPECT_EQ(read.title, written.title);
  EXPECT_EQ(read.rowClues, written.rowClues);
  EXPECT_EQ(read.colClues, written.colClues);
  EXPECT_EQ(read.goal, written.goal);
}

TEST(PuzzleWriterTest, NonText) {
  // The quotes inside the title are not escaped here. The empty row and the empty column are
  // written as 0, and the goal is one string, row by row: 110 for the top row, then 000.
  EXPECT_EQ(PuzzleText(Tiny(), PuzzleFormat::Non),
            "title \"Cat & \"Dog\" <1>\"\n"
            "width 3\n"
            "height 2\n"
            "\n"
            "rows\n"
            "2\n"
            "0\n"
            "\n"
            "columns\n"
            "1\n"
            "1\n"
            "0\n"
            "\n"
            "goal \"110000\"\n");
  // A missing title or goal drops its line and the blank line that goes with it, so the text
  // starts at the width and ends with the last column clue.
  Nonogram untitled = Tiny();
  untitled.title.clear();
  untitled.goal.reset();
  EXPECT_EQ(PuzzleText(untitled, PuzzleFormat::Non), "width 3\nheight 2\n\nrows\n2\n0\n\ncolumns\n1\n1\n0\n");
}

TEST(PuzzleWriterTest, WebpbnXmlText) {
  // Unlike the Non text, this one puts the columns before the rows, escapes the title, and writes
  // an empty line as an element without a count, not as a 0.
  EXPECT_EQ(PuzzleText(Tiny(), PuzzleFormat::Xml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.1.dtd\">\n"
            "<puzzleset>\n"
            "<puzzle type=\"grid\" defaultcolor=\"black\">\n"
            "<title>Cat &amp; &quot;Dog&quot; &lt;1&gt;</title>\n"
            "<color name=\"white\" char=\".\">fff</color>\n"
            "<color name=\"black\" char=\"X\">000</color>\n"
            "<clues type=\"columns\">\n"
            "<line><count>1</count></line>\n"
            "<line><count>1</count></line>\n"
            "<line></line>\n"
            "</clues>\n"
            "<clues type=\"rows\">\n"
            "<line><count>2</count></line>\n"
            "<line></line>\n"
            "</clues>\n"
            "<solution type=\"goal\">\n"
            "<image>\n"
            "|XX.|\n"
            "|...|\n"
            "</image>\n"
            "</solution>\n"
            "</puzzle>\n"
            "</puzzleset>\n");
}

TEST(PuzzleWriterTest, JcpTextIsTheGoalWithTheBytesOfTheProgramsOwnWriter) {
  // This format holds the cells alone: no title and no clues, and each row ends with a carriage
  // return and a line feed.
  EXPECT_EQ(PuzzleText(Tiny(), PuzzleFormat::Jcp), "110\r\n000\r\n");
  auto grid = std::make_unique<TPuzzleGrid>();
  grid->Cols = 3;
  grid->Rows = 2;
  // Cells is indexed by column, then row: these are the first two cells of the top row, the same
  // as "##.".
  grid->Cells[0][0] = grid->Cells[1][0] = 1;
  EXPECT_EQ(PuzzleText(Tiny(), PuzzleFormat::Jcp), PuzzleFileText(*grid));
}

// A 2x1 puzzle: 8 mm cells, its clues beside and above it, the answer below under its heading,
// in one drawing as large as they need.
TEST(PuzzleWriterTest, SvgTextOfTheSheet) {
  // The numbers follow from the cell size. The grid starts at x 53.775 and its two 8 mm cells end
  // at 69.775; its one row runs from y 34.52 to 42.52. The answer uses 2 mm cells, from 53.775 to
  // 57.775 across and 62.476 to 64.476 down, and the drawing ends 10 mm below it, at 74.476. The
  // empty column shows a 0 as its clue.
  EXPECT_EQ(PuzzleText(NonogramOf(SolutionOfRows({"#."}), "A<B"), PuzzleFormat::Svg),
            R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="120mm" height="74.476mm" viewBox="0 0 120 74.476">
<title>A&lt;B</title>
<rect width="120" height="74.476" fill="#fff"/>
<g transform="translate(0 0)" fill="#000" font-family="Liberation Sans, DejaVu Sans, Arial, sans-serif">
<rect x="47.304" y="34.52" width="6.471" height="8" fill="#e8e8e8"/>
<rect x="53.775" y="26" width="16" height="8.52" fill="#e8e8e8"/>
<rect x="53.775" y="62.476" width="2" height="2"/>
<g stroke="#000" stroke-linecap="square">
<line x1="47.304" y1="34.52" x2="53.775" y2="34.52" stroke-width="0.6"/>
<line x1="47.304" y1="42.52" x2="53.775" y2="42.52" stroke-width="0.6"/>
<line x1="47.304" y1="34.52" x2="47.304" y2="42.52" stroke-width="0.6"/>
<line x1="53.775" y1="26" x2="53.775" y2="34.52" stroke-width="0.6"/>
<line x1="61.775" y1="26" x2="61.775" y2="34.52" stroke-width="0.2"/>
<line x1="69.775" y1="26" x2="69.775" y2="34.52" stroke-width="0.6"/>
<line x1="53.775" y1="26" x2="69.775" y2="26" stroke-width="0.6"/>
<line x1="53.775" y1="34.52" x2="69.775" y2="34.52" stroke-width="0.6"/>
<line x1="53.775" y1="42.52" x2="69.775" y2="42.52" stroke-width="0.6"/>
<line x1="53.775" y1="34.52" x2="53.775" y2="42.52" stroke-width="0.6"/>
<line x1="61.775" y1="34.52" x2="61.775" y2="42.52" stroke-width="0.2"/>
<line x1="69.775" y1="34.52" x2="69.775" y2="42.52" stroke-width="0.6"/>
<line x1="53.775" y1="62.476" x2="57.775" y2="62.476" stroke-width="0.25"/>
<line x1="53.775" y1="64.476" x2="57.775" y2="64.476" stroke-width="0.25"/>
<line x1="53.775" y1="62.476" x2="53.775" y2="64.476" stroke-width="0.25"/>
<line x1="57.775" y1="62.476" x2="57.775" y2="64.476" stroke-width="0.25"/>
</g>
<g font-size="4.8" text-anchor="middle">
<text x="50.539" y="40.238">1</text>
<text x="57.775" y="31.978">1</text>
<text x="65.775" y="31.978">0</text>
</g>
<g font-size="3.456" text-anchor="start" fill="#777">
<text x="70.575" y="39.757">1</text>
</g>
<g font-size="3.456" text-anchor="middle" fill="#777">
<text x="65.775" y="45.912">2</text>
</g>
<g font-size="3.5" text-anchor="start">
<text x="53.775" y="60.476">Ответ</text>
</g>
<g font-size="5" text-anchor="start">
<text x="10" y="15">A&lt;B</text>
</g>
<g font-size="3.2" text-anchor="start">
<text x="10" y="19.5">2×1</text>
</g>
</g>
</svg>
)svg");
}

TEST(PuzzleWriterTest, NonTextReadsBackAsTheSamePuzzle) {
  std::mt19937 random(7);
  // From a single cell up to more rows than columns, with sizes that are not multiples of five.
  // About one cell in three is filled, so empty lines can occur in the small grids.
  for (const auto& [cols, rows] : {std::pair{1, 1}, {3, 2}, {17, 9}, {40, 60}}) {
    Solution grid(cols, rows);
    for (std::uint8_t& cell : grid.cells) cell = random() % 3 == 0;
    // A title outside ASCII has to survive the round trip too.
    const Nonogram puzzle = NonogramOf(grid, "Кот №" + std::to_string(cols));
    ExpectSameNonogram(ParseNonText(PuzzleText(puzzle, PuzzleFormat::Non), "back.non"), puzzle);
  }
  // Without a goal the parsed puzzle must have none either.
  Nonogram cluesOnly = Tiny();
  cluesOnly.goal.reset();
  ExpectSameNonogram(ParseNonText(PuzzleText(cluesOnly, PuzzleFormat::Non), "back.non"), cluesOnly);
}

TEST(PuzzleWriterTest, SharedPuzzlesReadBackFromTheirNonText) {
  const fs::path folder = TALVEK_NONOGRAM_DIR;
  // The folder is named at build time and may be absent where the tests run, so the test is
  // skipped then instead of failing.
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no shared puzzles at " << folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".non") continue;
    const Nonogram puzzle = ReadPuzzleFile(entry.path());
    // The text goes straight from the writer to the parser in memory, so the shared folder is only
    // read.
    ExpectSameNonogram(ParseNonText(PuzzleText(puzzle, PuzzleFormat::Non), entry.path()), puzzle);
  }
}

TEST(PuzzleWriterTest, TitlesAreCleanedForEveryFormat) {
  // Outer white space goes and an inner line break becomes a space. Bytes that are not valid UTF-8
  // become one question mark each, not one per sequence: ED A0 80 gives three, and a lone D0 at
  // the end gives one. The valid four-byte emoji stays whole.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Кот", "Кот"},
      {"  two\nlines\t", "two lines"},
      {"bad \xFF byte", "bad ? byte"},
      {"overlong \xC0\xAF", "overlong ??"},
      {"surrogate \xED\xA0\x80", "surrogate ???"},
      {"cut \xD0", "cut ?"},
      {"emoji \xF0\x9F\x90\x88", "emoji \xF0\x9F\x90\x88"},
  };
  for (const auto& [title, clean] : cases) EXPECT_EQ(CleanTitle(title), clean) << title;
}

TEST(PuzzleWriterTest, EveryFormatIsWrittenThroughTheSafeSave) {
  test::TempDir dir;
  for (const PuzzleFormat format : {PuzzleFormat::Jcp, PuzzleFormat::Non, PuzzleFormat::Xml, PuzzleFormat::Svg}) {
    // The same name serves for each format, so from the second one on the save replaces an
    // existing file. The name also has letters outside ASCII.
    const fs::path file = dir / u8"кот.out";
    WritePuzzleFile(file, Tiny(), format);
    EXPECT_EQ(FileText(file), PuzzleText(Tiny(), format));
  }
  // One entry in the folder means that no temporary file stayed behind after the four saves.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PuzzleWriterTest, AFailedSaveKeepsTheEarlierFileAndNamesTheFile) {
  test::TempDir dir;
  const fs::path file = dir / "cat.svg";
  // The stream is a temporary, destroyed at the end of this statement, so the text is on disk
  // before the save begins.
  std::ofstream(file, std::ios::binary) << "earlier";
  try {
    // The sheet is far longer than 100 bytes, so the save fails partway. The limit lives inside
    // the try block and is destroyed before the handler runs.
    test::FileSizeLimit limit(100);
    WritePuzzleFile(file, Tiny(), PuzzleFormat::Svg);
    // Without this the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "the save succeeded";
  } catch (const SaveError& error) {
    // u8string gives char8_t characters, which do not join with a plain string, so the bytes are
    // copied over unchanged.
    const std::u8string name = file.u8string();
    EXPECT_EQ(error.what(), "Не удалось сохранить файл «" + std::string(name.begin(), name.end()) +
                                "»: превышен допустимый размер файла.");
  }
  EXPECT_EQ(FileText(file), "earlier");

  // The Jcp text is made of the goal, so a puzzle without one cannot be saved in it. That must be
  // reported as a SaveError too, with the file on disk untouched.
  Nonogram cluesOnly = Tiny();
  cluesOnly.goal.reset();
  EXPECT_THROW(WritePuzzleFile(file, cluesOnly, PuzzleFormat::Jcp), SaveError);
  EXPECT_EQ(FileText(file), "earlier");
}

TEST(PuzzleFormatTest, FromExtension) {
  // Letter case does not matter and only the last extension counts: "a.jcp.bak" has no format, a
  // dot in a folder name is ignored, and "jcp" without a dot is a plain name.
  const std::pair<const char*, std::optional<PuzzleFormat>> cases[] = {
      {"a.jcp", PuzzleFormat::Jcp}, {"a.NON", PuzzleFormat::Non}, {"dir.x/a.Xml", PuzzleFormat::Xml},
      {"a.svg", PuzzleFormat::Svg}, {"a.pdf", PuzzleFormat::Pdf}, {"a.txt", std::nullopt},
      {"jcp", std::nullopt},        {"a.jcp.bak", std::nullopt},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(PuzzleFormatFromExtension(name), format) << name;
}

}  // namespace
}  // namespace talvek
