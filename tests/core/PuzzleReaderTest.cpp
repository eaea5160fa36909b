/*
 * Checks the parsers of the NON, JCP and XML puzzle texts and the function that picks one of them
 * for a file on disk. The parsers are given strings in memory; files are needed only where
 * ReadPuzzleFile is called. A good text is compared by its clues, goal or title. A bad one must
 * throw PuzzleReadError, whose full message is compared, so a change of wording in a reader has to
 * be made here too.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "formats/JcpReader.h"
#include "formats/NonReader.h"
#include "formats/PuzzleFileIo.h"
#include "formats/PuzzleReadError.h"
#include "formats/WebpbnXmlReader.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as given on every platform. The stream is a temporary, so the
// file is closed before the function returns.
void WriteFile(const fs::path& file, std::string_view bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Runs the callable and turns its PuzzleReadError into the message. When nothing is thrown, the
// placeholder returned matches no expected message, so the comparison fails; an exception of
// another type passes through to the test framework.
template <class Read>
std::string MessageOf(Read read) {
  try {
    read();
  } catch (const PuzzleReadError& error) {
    return error.what();
  }
  return "(read without an error)";
}

// The dancer of the shared set, cut to 5x3: rows 2 / 1,1 / empty.
constexpr std::string_view kSmallNon =
    "catalogue \"test #1\"\n"
    "title \"Small \"one\"\"\n"
    "by \"Someone\"\n"
    "width 5\n"
    "height 3\n"
    "\n"
    "rows\n"
    "\n"
    "2\n"
    "1, 1\n"
    "0\n"
    "\n"
    "columns\n"
    "0\n"
    "2\n"
    "1\n"
    "1\n"
    "0\n"
    "goal \"011000101000000\"\n";

// Only the outer quotes of the title go, so the inner pair stays. A clue of 0 becomes an empty
// list, and the goal's fifteen digits are read row by row: 01100, 01010, 00000.
TEST(NonReaderTest, ReadsCluesGoalAndTitleAndSkipsOtherKeywords) {
  const Nonogram puzzle = ParseNonText(kSmallNon, "small.non");
  EXPECT_EQ(puzzle.title, "Small \"one\"");
  EXPECT_EQ(puzzle.rowClues, (std::vector<LineClue>{{2}, {1, 1}, {}}));
  EXPECT_EQ(puzzle.colClues, (std::vector<LineClue>{{}, {2}, {1}, {1}, {}}));
  ASSERT_TRUE(puzzle.goal);
  EXPECT_EQ(puzzle.goal->cols, 5);
  EXPECT_EQ(puzzle.goal->rows, 3);
  EXPECT_EQ(puzzle.goal->cells, (std::vector<std::uint8_t>{0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(NonReaderTest, AcceptsWindowsLineEndsAnUnquotedGoalAndNoGoal) {
  std::string windows;
  for (const char c : kSmallNon) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseNonText(windows, "w.non").goal, ParseNonText(kSmallNon, "u.non").goal);

  const std::string unquoted = "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 10\n";
  EXPECT_EQ(ParseNonText(unquoted, "g.non").goal->cells, (std::vector<std::uint8_t>{1, 0}));

  // Starts with a UTF-8 byte order mark and ends without a line feed: the mark must not spoil the
  // first keyword, and the last clue, 0, still counts as the second column.
  const Nonogram clues = ParseNonText("\xEF\xBB\xBFwidth 2\nheight 1\nrows\n1\ncolumns\n1\n0", "c.non");
  EXPECT_FALSE(clues.goal);
  EXPECT_EQ(clues.title, "");
}

TEST(NonReaderTest, RefusesBadTextsWithTheLineAndTheFault) {
  const std::string head = "width 3\nheight 2\n";
  const std::string rows = "rows\n1\n3\n";
  const std::string columns = "columns\n2\n1\n1\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "нет строки «width»"},
      {"width 3\n" + rows, "строка 2: перед «rows» нужна строка «height»"},
      {head + rows, "нет подсказок к столбцам («columns»)"},
      {"height 2\n" + rows + columns, "строка 5: перед «columns» нужна строка «width»"},
      {"width 0\n", "строка 1: после «width» нужно целое число от 1 до 1001, а стоит «0»"},
      {"width 1002\n", "строка 1: после «width» нужно целое число от 1 до 1001, а стоит «1002»"},
      {"width 99999999999999999999\n",
       "строка 1: после «width» нужно целое число от 1 до 1001, а стоит «99999999999999999999»"},
      {"width\n", "строка 1: после «width» нужно целое число от 1 до 1001, а стоит «»"},
      {"width 3\nwidth 4\n", "строка 2: «width» указан второй раз"},
      {head + "rows\n1\ncolumns\n", "строка 5: после «rows» нужно строк подсказок: 2, а их 1"},
      {head + "rows\n1\n", "строка 3: после «rows» нужно строк подсказок: 2, а их 1"},
      {head + "rows\n1\n\n" + columns,
       "строка 5: после «rows» нужно строк подсказок: 2, а их 1 до пустой строки (пустую линию пишут 0)"},
      {head + "rows\n\n \n1\n\t\n3\n" + columns,
       "строка 7: после «rows» нужно строк подсказок: 2, а их 1 до пустой строки (пустую линию пишут 0)"},
      {head + rows + "columns\n2\n\n1\n1\n",
       "строка 8: после «columns» нужно строк подсказок: 3, а их 1 до пустой строки (пустую линию пишут 0)"},
      {std::string("\xFF\xFEw\0i\0d\0t\0h\0", 12), "файл в кодировке UTF-16, а нужна UTF-8"},
      {std::string("\xFE\xFF\0w\0i\0d\0t\0h", 12), "файл в кодировке UTF-16, а нужна UTF-8"},
      {std::string("w\0i\0d\0t\0h\0", 10), "файл в кодировке UTF-16, а нужна UTF-8"},
      {head + rows + "1\n" + columns, "строка 6: лишняя строка подсказки «1»: их больше, чем строк или столбцов"},
      {head + rows + rows, "строка 6: подсказки «rows» указаны второй раз"},
      {head + "rows\n1\n1 1\n", "строка 5: «1 1» — не подсказка: нужны числа через запятую"},
      {head + "rows\n1\n1,,1\n", "строка 5: «1,,1» — не подсказка: нужны числа через запятую"},
      {head + "rows\n1\n-1\n", "строка 5: «-1» — не подсказка: нужны числа через запятую"},
      {head + "rows\n1\n1,0\n", "строка 5: 0 в подсказке может стоять только один"},
      {head + "rows\n1\n1002\n", "строка 5: число 1002 больше наибольшей стороны кроссворда (1001)"},
      {head + "rows\n1\n4294967297\n", "строка 5: число 4294967297 больше наибольшей стороны кроссворда (1001)"},
      {head + "rows\n1\n" + std::string(40, '9') + "\n",
       "строка 5: число 999999999999999999999999… больше наибольшей стороны кроссворда (1001)"},
      {head + "rows\n1\n2,2\n" + columns, "строка 5: подсказка 2,2 длиннее строки кроссворда (3 клет.)"},
      {head + rows + "columns\n3\n1\n1\n", "строка 7: подсказка 3 длиннее столбца кроссворда (2 клет.)"},
      {head + rows + columns + "goal \"10011\"\n", "строка 10: в ответе клеток: 5, а нужно 6 (3x2)"},
      {head + rows + columns + "goal \"100x11\"\n",
       "строка 10: в ответе на месте 4 стоит «x», а допустимы только 0 и 1"},
      {head + rows + columns + "goal \"100\x01\x31\x31\"\n",
       "строка 10: в ответе на месте 4 стоит «\\x01», а допустимы только 0 и 1"},
      {head + rows + columns + "goal \"110111\"\n", "строка 10: ответ не сходится с подсказкой к строке 1"},
      {head + "rows\n1\n1,1\ncolumns\n1\n1\n1\ngoal \"100101\"\n",
       "строка 10: ответ не сходится с подсказкой к столбцу 1"},
      {head + rows + columns + "goal 100111\ngoal 100111\n", "строка 11: ответ («goal») указан второй раз"},
  };
  // Causes that begin with a line number follow the file name after a comma, the others after a
  // colon.
  for (const auto& [text, cause] : cases)
    EXPECT_EQ(MessageOf([&input = text] { ParseNonText(input, u8"кот.non"); }),
              "Не удалось прочитать кроссворд «кот.non»" + std::string(cause.starts_with("строка") ? ", " : ": ") +
                  cause + ".")
        << text;
}

// The format holds no clues, so they are worked out from the digits: 0110 gives 2, 1001 gives 1,1,
// and each column has a single filled cell. The third text also lacks the end of its last line.
TEST(JcpReaderTest, ReadsTheGridAsGoalWithItsCluesWhateverTheLineEnds) {
  for (const std::string_view text : {"0110\r\n1001\r\n", "0110\n1001\n", "0110\r\n1001"}) {
    const Nonogram puzzle = ParseJcpText(text, "a.jcp");
    EXPECT_EQ(puzzle.rowClues, (std::vector<LineClue>{{2}, {1, 1}})) << text;
    EXPECT_EQ(puzzle.colClues, (std::vector<LineClue>{{1}, {1}, {1}, {1}})) << text;
    ASSERT_TRUE(puzzle.goal);
    EXPECT_EQ(puzzle.goal->cells, (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 0, 0, 1})) << text;
  }
}

TEST(JcpReaderTest, RefusesBadTextsWithTheLineAndTheFault) {
  const std::string wide(1002, '0');
  std::string tall;
  for (int row = 0; row < 1002; ++row) tall += "0\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", ": файл пуст"},
      {"\r\n\r\n\r\n", ": в кроссворде нет ни одной клетки: все строки пусты"},
      {"01\r\n\r\n01\r\n", ", строка 2: пустая строка"},
      {"\r\n01\r\n", ", строка 2: в строке клеток: 2, а в первой 0; строки должны быть одной длины"},
      {"01\r\n011\r\n", ", строка 2: в строке клеток: 3, а в первой 2; строки должны быть одной длины"},
      {"01\r\n0 \r\n", ", строка 2: на месте 2 стоит « », а допустимы только 0 и 1"},
      {"01\r\r\n", ", строка 1: на месте 3 стоит «\\x0D», а допустимы только 0 и 1"},
      {"01\r\n#.\r\n", ", строка 2: на месте 1 стоит «#», а допустимы только 0 и 1"},
      {wide + "\r\n", ", строка 1: строка длиннее 1001 клеток"},
      {tall, ", строка 1002: строк больше 1001"},
  };
  for (const auto& [text, fault] : cases)
    EXPECT_EQ(MessageOf([&input = text] { ParseJcpText(input, "cat.jcp"); }),
              "Не удалось прочитать кроссворд «cat.jcp»" + fault + ".")
        << text.substr(0, 20);
}

// Sends a puzzle through the writer and back, so the two must agree on the format. The title holds
// & and <, which XML has to escape, and letters outside ASCII.
TEST(WebpbnXmlReaderTest, ReadsWhatTheWriterWritesWithAndWithoutTheGoal) {
  Nonogram puzzle = ParseNonText(kSmallNon, "small.non");
  puzzle.title = "Кот & <пёс>";
  const Nonogram read = ParseWebpbnXmlText(PuzzleText(puzzle, PuzzleFormat::Xml), "small.xml");
  EXPECT_EQ(read.title, puzzle.title);
  EXPECT_EQ(read.rowClues, puzzle.rowClues);
  EXPECT_EQ(read.colClues, puzzle.colClues);
  EXPECT_EQ(read.goal, puzzle.goal);
  puzzle.goal.reset();
  EXPECT_FALSE(ParseWebpbnXmlText(PuzzleText(puzzle, PuzzleFormat::Xml), "small.xml").goal);
}

TEST(WebpbnXmlReaderTest, ReadsOtherProgramsColourCharactersCommentsAndSkipsSavedSolutions) {
  // The comment contains a puzzle tag that must not count as one. The default colour is ink, so #
  // means filled, and a count may name that colour or none. The saved solution is blank; taking it
  // for the goal would yield four zeros instead of 1, 0, 0, 0.
  const std::string text =
      "<?xml version=\"1.0\"?>\n<!-- a comment <puzzle> -->\n<puzzleset><puzzle defaultcolor='ink'>\n"
      "<color name=\"ink\" char=\"#\">000</color><color name=\"white\" char=\"-\">fff</color>\n"
      "<clues type=\"rows\"><line><count>1</count></line><line/></clues>\n"
      "<clues type=\"columns\"><line><count color=\"ink\">1</count></line><line></line></clues>\n"
      "<solution type=\"saved\"><image>|--|\n|--|</image></solution>\n"
      "<solution><image>\n  |#-|\n  |--|\n</image></solution>\n</puzzle></puzzleset>\n";
  const Nonogram read = ParseWebpbnXmlText(text, "ink.xml");
  EXPECT_EQ(read.rowClues, (std::vector<LineClue>{{1}, {}}));
  EXPECT_EQ(read.colClues, (std::vector<LineClue>{{1}, {}}));
  ASSERT_TRUE(read.goal);
  EXPECT_EQ(read.goal->cells, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

TEST(WebpbnXmlReaderTest, RefusesBadTextsWithTheLineAndTheFault) {
  const std::string head = "<puzzleset><puzzle>\n";
  const std::string clues =
      "<clues type=\"columns\"><line><count>1</count></line><line/></clues>\n"
      "<clues type=\"rows\"><line><count>1</count></line><line/></clues>\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "в файле нет кроссворда (тега <puzzle>)"},
      {"<puzzleset><puzzle type=\"triddler\">", "строка 1: кроссворды типа «triddler» не читаются, только «grid»"},
      {head + "</puzzle>", "нет подсказок к столбцам (<clues type=\"columns\">)"},
      {head + "<clues type=\"columns\"><line><count>1</count></line></clues>",
       "нет подсказок к строкам (<clues type=\"rows\">)"},
      {head + "<clues type=\"diagonals\">", "строка 2: у подсказок тип «diagonals», а бывают «rows» и «columns»"},
      {head + clues + "<clues type=\"rows\"/>", "строка 4: подсказки «rows» указаны второй раз"},
      {head + "<clues type=\"rows\"><line><count>1</count></line>", "строка 2: нет закрывающего тега </clues>"},
      {head + "<clues type=\"rows\"><line><count>1</count>", "строка 2: нет закрывающего тега </line>"},
      {head + "<clues type=\"rows\"><line><count>1", "строка 2: нет закрывающего тега </count>"},
      {head + "<clues type=\"rows\"><line><count>0</count>",
       "строка 2: в подсказке нужно целое число от 1 до 1001, а стоит «0»"},
      {head + "<clues type=\"rows\"><line><count>1x</count>",
       "строка 2: в подсказке нужно целое число от 1 до 1001, а стоит «1x»"},
      {head + "<clues type=\"rows\"><line><count color=\"red\">1</count>", "строка 2: цветные кроссворды не читаются"},
      {head + "<clues type=\"rows\"><line><count>1</count><count>1</count></line></clues>\n"
              "<clues type=\"columns\"><line/><line/></clues></puzzle>",
       "строка 2: подсказка 1,1 длиннее строки кроссворда (2 клет.)"},
      {head + clues + "<solution><image>|X.|</image></solution>", "строка 4: в ответе строк: 1, а в подсказках 2"},
      {head + clues + "<solution><image>|X.|\n|..|\n|..|</image></solution>",
       "строка 6: в ответе строк больше, чем в подсказках (2)"},
      {head + clues + "<solution><image>|X|\n|..|</image></solution>",
       "строка 4: в строке ответа клеток: 1, а столбцов 2"},
      {head + clues + "<solution><image>|X.|\n|.?|</image></solution>",
       "строка 5: в ответе знак «?», а цвета такого знака нет"},
      {head + "<color name=\"red\" char=\"r\">f00</color>\n" + clues + "<solution><image>|Xr|\n|..|</image></solution>",
       "строка 5: цветные кроссворды не читаются"},
      {head + clues + "<solution><image>|.X|\n|..|</image></solution>",
       "строка 4: ответ не сходится с подсказкой к столбцу 1"},
      {head + "<clues type=\"rows\"", "строка 2: тег «<clues type=\"rows\"» не закрыт"},
  };
  for (const auto& [text, cause] : cases)
    EXPECT_EQ(MessageOf([&input = text] { ParseWebpbnXmlText(input, u8"кот.xml"); }),
              "Не удалось прочитать кроссворд «кот.xml»" + std::string(cause.starts_with("строка") ? ", " : ": ") +
                  cause + ".")
        << text;
}

// The upper-case extension must still lead to the NON reader. A title inside the file wins over
// the file name; the .jcp text has none, so its puzzle is called after the file without the
// extension.
TEST(ReadPuzzleFileTest, ChoosesTheReaderByExtensionAndNamesUntitledPuzzlesAfterTheFile) {
  test::TempDir dir;
  WriteFile(dir / "small.NON", kSmallNon);
  EXPECT_EQ(ReadPuzzleFile(dir / "small.NON").title, "Small \"one\"");
  WriteFile(dir / u8"мой кот.jcp", "10\r\n01\r\n");
  const Nonogram cat = ReadPuzzleFile(dir / u8"мой кот.jcp");
  EXPECT_EQ(cat.title, "мой кот");
  EXPECT_EQ(cat.rowClues, (std::vector<LineClue>{{1}, {1}}));
  WriteFile(dir / "small.xml", PuzzleText(ParseNonText(kSmallNon, "small.non"), PuzzleFormat::Xml));
  EXPECT_EQ(ReadPuzzleFile(dir / "small.xml").title, "Small \"one\"");
}

TEST(ReadPuzzleFileTest, RefusesOtherFilesWithAMessageNamingThem) {
  test::TempDir dir;
  WriteFile(dir / "cat.txt", "10\r\n");
  const fs::path huge = dir / "huge.jcp";
  WriteFile(huge, "");
  // Grows the empty file to one byte over 32 MB (33554433 bytes) without writing any content.
  // resize_file needs an existing file, hence the WriteFile before it.
  fs::resize_file(huge, (32u << 20) + 1);
  // The messages name the whole path. u8string() yields char8_t text, which does not convert to
  // std::string, so the bytes are copied over.
  const auto quoted = [&](const char* file) {
    const std::u8string text = (dir / file).u8string();
    return "«" + std::string(text.begin(), text.end()) + "»";
  };
  EXPECT_EQ(MessageOf([&] { ReadPuzzleFile(dir / "cat.txt"); }),
            "Не удалось прочитать кроссворд " + quoted("cat.txt") + ": читаются только кроссворды .non, .jcp и .xml.");
  EXPECT_EQ(MessageOf([&] { ReadPuzzleFile(dir / "missing.non"); }),
            "Не удалось открыть файл " + quoted("missing.non") + ": файл или папка не существует.");
  EXPECT_EQ(MessageOf([&] { ReadPuzzleFile(huge); }), "Не удалось прочитать кроссворд " + quoted("huge.jcp") +
                                                          ": файл больше 32 МБ — кроссворд не бывает таким большим.");
  // The name ends in .non so that the extension gives no reason to refuse it.
  fs::create_directory(dir / "folder.non");
  EXPECT_EQ(MessageOf([&] { ReadPuzzleFile(dir / "folder.non"); }),
            "Не удалось открыть файл " + quoted("folder.non") + ": это папка, а не файл.");
}

TEST(SharedPuzzlesTest, EveryOneReadsWithAGoalThatMeetsItsClues) {
  const fs::path folder = TALVEK_NONOGRAM_DIR;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no shared puzzles at " << folder;
  int read = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // This match is case-sensitive, so a file ending in .NON is passed over here, although
    // ReadPuzzleFile takes it.
    if (entry.path().extension() != ".non") continue;
    const Nonogram puzzle = ReadPuzzleFile(entry.path());
    EXPECT_FALSE(puzzle.title.empty()) << entry.path();
    ASSERT_TRUE(puzzle.goal) << entry.path();
    EXPECT_TRUE(Satisfies(puzzle, *puzzle.goal)) << entry.path();
    ++read;
  }
  // Without this count a folder with no .non file would pass without a single puzzle checked.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace talvek
