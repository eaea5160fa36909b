#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "codecs/PictureCodecs.h"
#include "formats/PuzzleFileIo.h"
#include "picture/PixelSource.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/GifWriter.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PngWriter.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ReferenceCounts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiffWriter.h"
#include "tests/support/WebpWriter.h"

// Runs the built talvek-convert as a process.

namespace talvek {
namespace {

namespace fs = std::filesystem;
using test::kBlack;
using test::TestPicture;
using Outcome = test::ProgramOutcome;

using test::FileText;

class ConvertToolTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments, const std::string& stdoutTarget = "") {
    std::vector<std::string> argv{TALVEK_CONVERT};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunProgram(argv, dir_.path(), stdoutTarget);
  }

  std::string Picture(const std::string& name, const TestPicture& picture) {
    const fs::path file = dir_ / name;
    test::WriteBytes(file, test::EncodeBmp24(picture));
    return file.string();
  }

  // Black on the left half: "10" at k = 10, "1100" twice at k = 5.
  std::string Picture(const std::string& name) {
    TestPicture picture(20, 10);
    picture.Fill(0, 0, 10, 10, kBlack);
    return Picture(name, picture);
  }

  test::TempDir dir_;
};

TEST_F(ConvertToolTest, WritesThePuzzleToStandardOutputWithTheDefaultCoefficient) {
  const Outcome outcome = Run({Picture("two cells.bmp")});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "10\r\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(ConvertToolTest, WritesTheOutputFileExactlyAsNamed) {
  const std::string picture = Picture("картинка.bmp");
  const fs::path output = dir_ / "кроссворд";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-k", "5", "-o", output.string(), picture},
        std::vector<std::string>{"--coefficient=5", "--output=" + output.string(), picture},
        std::vector<std::string>{picture, "--coefficient", "5", "--output", output.string()}}) {
    fs::remove(output);
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(test::FileText(output), "1100\r\n1100\r\n");
    EXPECT_FALSE(fs::exists(output.string() + ".jcp"));
  }
}

TEST_F(ConvertToolTest, BadUsageExitsWithTwoAndWritesNothing) {
  const std::string picture = Picture("p.bmp");
  const std::string output = (dir_ / "out.jcp").string();
  const std::vector<std::string> cases[] = {
      {},
      {"-k", "0", "-o", output, picture},
      {"-k", "201", "-o", output, picture},
      {"-k", "1.5", "-o", output, picture},
      {"-k", "ten", "-o", output, picture},
      {"-o", output, picture, "-k"},
      {"-o", output, picture, picture},
      {"-o", output, "--frobnicate", picture},
      {"-o", output},
      {"-f", "png", "-o", output, picture},
      {"-f", "JCP", "-o", output, picture},
      {"-o", output, "-k", "3-5", picture},
      {"-o", output, "--budget", "1", picture},
      {"--check", "-o", output, picture},
      {"--check", "-f", "jcp", picture},
      {"--check", "-k", "5-3", picture},
      {"--check", "-k", "3-", picture},
      {"--check", "-k", "0-3", picture},
      {"--check", "--budget", "-1", picture},
      {"--check", "--budget", "86401", picture},
      {"--check=yes", picture},
      {"--fix", "-k", "3-5", "-o", output, picture},
      {"--fix=1", "-o", output, picture},
      {"--fix", "--budget", "x", "-o", output, picture},
      {"--check", picture, picture},
      {"--check", "--title", "T", picture},
      {"-f", "non", "-o", output, picture, picture},
      {"--paper", "a4", "-o", output, picture},
      {"--no-answer", "-o", output, picture},
      {"--title", "T", "-o", output, picture},
      {"-f", "pdf", "--paper", "a5", "-o", output, picture},
      {"--keep", "1,1", "-o", output, picture},
      {"--check", "--fix", "--keep", "1,1", picture},
      {"--fix", "--keep", "1,1", "-f", "pdf", "-o", output, picture, picture},
      {"--fix", "--keep", "0,1", "-o", output, picture},
      {"--fix", "--keep", "1", "-o", output, picture},
      {"--fix", "--keep", "1,2:3", "-o", output, picture},
      {"--fix", "--keep", "1,2,3", "-o", output, picture},
      {"--fix", "--keep", "", "-o", output, picture},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(outcome.err.find("talvek-convert [-k K]"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST_F(ConvertToolTest, HelpPrintsTheUsage) {
  const Outcome outcome = Run({"--help"});
  EXPECT_EQ(outcome.exitCode, 0);
  for (const char* part : {"-k, --coefficient K", "-f, --format FORMAT", "--check", "K  COLSxROWS  VERDICT  SECONDS",
                           "--budget SECONDS", "the first of 1, 4, 3, 5", "--fix", "fixed N  VERDICT  SECONDS",
                           "ROW COL", "fix N", "5: with --fix", "--keep ROW,COL[:ROW,COL]", "counted from 1"})
    EXPECT_NE(outcome.out.find(part), std::string::npos) << part << " is not in\n" << outcome.out;
}

// The two cells of "1100" twice, as the tool's core makes them, titled after the picture.
Nonogram LeftHalfAtFive() {
  Solution grid(4, 2);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) grid.At(col, row) = 1;
  return NonogramOf(grid, "картинка");
}

TEST_F(ConvertToolTest, EachFormatIsTheCoresTextOfTheSameGrid) {
  const std::string picture = Picture("картинка.bmp");
  const struct {
    const char* name;
    PuzzleFormat format;
  } formats[] = {
      {"jcp", PuzzleFormat::Jcp}, {"non", PuzzleFormat::Non}, {"xml", PuzzleFormat::Xml}, {"svg", PuzzleFormat::Svg}};
  for (const auto& [name, format] : formats) {
    SCOPED_TRACE(name);
    const std::string expected = PuzzleText(LeftHalfAtFive(), format);
    const Outcome piped = Run({"-k", "5", "-f", name, picture});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, expected);
    EXPECT_EQ(Run({"-k", "5", "--fill", "50", "-f", name, picture}).out, expected);

    // From the extension of -o, in any letter case; -f names the format whatever the extension.
    std::string upper = name;
    for (char& c : upper) c = char(c - 'a' + 'A');
    const fs::path byExtension = dir_ / ("out." + upper), byOption = dir_ / "out.txt";
    EXPECT_EQ(Run({"-k", "5", "-o", byExtension.string(), picture}).exitCode, 0);
    EXPECT_EQ(FileText(byExtension), expected);
    EXPECT_EQ(Run({"-k", "5", "--format=" + std::string(name), "-o", byOption.string(), picture}).exitCode, 0);
    EXPECT_EQ(FileText(byOption), expected);
  }
}

TEST_F(ConvertToolTest, PdfIsThePrintedSheetOfTheWindow) {
  const std::string picture = Picture("p.bmp");
  const fs::path pdf = dir_ / "out.pdf";
  const Outcome byName = Run({"-o", pdf.string(), picture});
  ASSERT_EQ(byName.exitCode, 0) << byName.err;
  EXPECT_EQ(byName.err, "");
  const std::string written = FileText(pdf);
  EXPECT_EQ(written.substr(0, 5), "%PDF-");
  const Outcome pages = test::RunProgram({TALVEK_PDFINFO, pdf.string()}, dir_.path());
  EXPECT_NE(pages.out.find("Pages:           3\n"), std::string::npos) << "the puzzle, a blank page, the answer\n"
                                                                       << pages.out;

  const Outcome toOutput = Run({"-f", "pdf", picture});
  EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out.substr(0, 5), "%PDF-");
  // Asked for by name, another format may go into a file called .pdf.
  EXPECT_EQ(Run({"-f", "jcp", "-o", pdf.string(), picture}).exitCode, 0);
  EXPECT_EQ(FileText(pdf), "10\r\n");
}

// The lines of a check with each time as "S", since times vary.
std::string WithoutSeconds(const std::string& lines) {
  static const std::regex seconds("  [0-9]+\\.[0-9]{3}(  |\n)");
  return std::regex_replace(lines, seconds, "  S$1");
}

// The top-left 2x2 block black, three pixels of the bottom-right one: two diagonal cells at k = 2,
// the second the one the picture decides least.
TestPicture Diagonal() {
  TestPicture diagonal(4, 4);
  diagonal.Fill(0, 0, 2, 2, kBlack);
  diagonal.Fill(3, 2, 1, 2, kBlack);
  diagonal.at(2, 3) = kBlack;
  return diagonal;
}

// Far too many lines to solve before the solver first looks at the clock.
TestPicture Noise() {
  TestPicture noise(300, 300);
  std::mt19937 random(7);
  for (Rgb& pixel : noise.pixels) pixel = random() % 2 ? kBlack : test::kWhite;
  return noise;
}

TEST_F(ConvertToolTest, CheckPrintsALineForEachCoefficient) {
  const TestPicture diagonal = Diagonal();
  const TestPicture noise = Noise();
  const std::string wide = Picture("wide.bmp", TestPicture(1002, 2));
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string lines;
    int exitCode;
  } cases[] = {
      {"the default coefficient", {"--check", Picture("half.bmp")}, "10  2x1  LINE  S  level 1\n", 0},
      {"one coefficient", {"--check", "-k", "5", Picture("half.bmp")}, "5  4x2  LINE  S  level 1\n", 0},
      {"a range",
       {"--check", "--coefficient=1-4", Picture("diagonal.bmp", diagonal)},
       "1  4x4  BRANCH  S  level 8\n2  2x2  MULT  S  4\n3  1x1  LINE  S  level 1\n4  1x1  LINE  S  level 1\n",
       3},
      {"a range, each MULT and BRANCH with its repair",
       {"--check", "--fix", "-k", "1-4", Picture("diagonal.bmp", diagonal)},
       "1  4x4  BRANCH  S  level 8  fix 1\n2  2x2  MULT  S  4  fix 1\n3  1x1  LINE  S  level 1\n4  1x1  LINE  S  level "
       "1\n",
       3},
      {"no time", {"--check", "-k", "1", "--budget", "0", Picture("noise.bmp", noise)}, "1  300x300  UNKNOWN  S\n", 5},
      {"no time to repair either",
       {"--check", "--fix", "-k", "1", "--budget", "0", Picture("noise.bmp", noise)},
       "1  300x300  UNKNOWN  S\n",
       5},
      {"a grid too large, and the check goes on",
       {"--check", "-k", "1-2", wide},
       "1  1002x2  TOOBIG\n2  501x1  LINE  S  level 1\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_EQ(WithoutSeconds(outcome.out), c.lines);
    if (c.exitCode == 1) {
      EXPECT_NE(outcome.err.find("wide.bmp» при коэффициенте 1 даёт кроссворд 1002x2"), std::string::npos)
          << outcome.err;
    } else {
      EXPECT_EQ(outcome.err, "");
    }
  }
}

TEST_F(ConvertToolTest, FixWritesTheRepairedPuzzleAndNamesTheFlippedCells) {
  const std::string diagonal = Picture("diagonal.bmp", Diagonal());
  const Outcome piped = Run({"--fix", "-k", "2", diagonal});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, "10\r\n00\r\n");
  EXPECT_EQ(WithoutSeconds(piped.err), "fixed 1  LINE  S\n2 2\n");
  const Outcome half = Run({"--fix", "--fill", "50", "-k", "2", diagonal});
  EXPECT_EQ(half.out, piped.out);
  EXPECT_EQ(WithoutSeconds(half.err), WithoutSeconds(piped.err));

  const fs::path non = dir_ / "diagonal.non";
  const Outcome written = Run({"--fix", "-k", "2", "--budget", "5", "-o", non.string(), diagonal});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(WithoutSeconds(written.err), "fixed 1  LINE  S\n2 2\n");
  const Nonogram repaired = ReadPuzzleFile(non);
  EXPECT_EQ(repaired.rowClues, (std::vector<LineClue>{{1}, {}}));
  EXPECT_EQ(repaired.colClues, (std::vector<LineClue>{{1}, {}}));

  const Outcome alreadyGood = Run({"--fix", "-k", "5", Picture("half.bmp")});
  EXPECT_EQ(alreadyGood.exitCode, 0) << alreadyGood.err;
  EXPECT_EQ(alreadyGood.out, "1100\r\n1100\r\n");
  EXPECT_EQ(WithoutSeconds(alreadyGood.err), "fixed 0  LINE  S\n");
}

TEST_F(ConvertToolTest, FixNeverFlipsTheKeptCells) {
  const std::string diagonal = Picture("diagonal.bmp", Diagonal());
  // Without --keep the repair flips 2 2 (see above); kept, another cell flips instead.
  const Outcome kept = Run({"--fix", "-k", "2", "--keep", "2,2", diagonal});
  EXPECT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_EQ(WithoutSeconds(kept.err).substr(0, 16), "fixed 1  LINE  S");
  EXPECT_EQ(kept.err.find("\n2 2\n"), std::string::npos) << kept.err;

  // Every cell kept, by two areas with their corners in either order: nothing can flip.
  const Outcome none = Run({"--fix", "-k", "2", "--keep", "2,2:2,1", "--keep=1,2:1,1", diagonal});
  EXPECT_EQ(none.exitCode, 5) << none.err;
  EXPECT_EQ(none.out, "");
  // It stops at once, the grid still open, and names the coefficients near 2 that logic alone
  // solves: 3 and 4 give one cell; 5 gives none, and 1 the picture's 4 x 4 cells, which logic
  // leaves open.
  EXPECT_NE(none.err.find("открытыми остались клеток: 4 из 4; ничего не записано. Логикой одной решаются "
                          "кроссворды при коэффициентах: 3, 4.\n"),
            std::string::npos)
      << none.err;

  const Outcome outside = Run({"--fix", "-k", "2", "--keep", "1,1:3,1", diagonal});
  EXPECT_EQ(outside.exitCode, 1);
  EXPECT_EQ(outside.out, "");
  EXPECT_NE(outside.err.find("--keep 1,1:3,1 выходит за кроссворд: строк в нём 2, столбцов 2"), std::string::npos)
      << outside.err;
}

TEST_F(ConvertToolTest, FixWithoutARepairInTheBudgetWritesNothingAndExitsWithFive) {
  const std::string noise = Picture("noise.bmp", Noise());
  const fs::path output = dir_ / "kept.jcp";
  test::WriteBytes(output, std::vector<std::uint8_t>{'1', '\r', '\n'});
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--fix", "-k", "1", "--budget", "0", noise},
        std::vector<std::string>{"--fix", "-k", "1", "--budget", "0", "-o", output.string(), noise}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 5);
    EXPECT_EQ(outcome.out, "");
    // The seconds it searched, however few, then how far it got, and the coefficients near.
    const std::string searched = "talvek-convert: за ";
    ASSERT_EQ(outcome.err.substr(0, searched.size()), searched) << outcome.err;
    EXPECT_EQ(outcome.err.substr(outcome.err.find(" с не нашлось")),
              " с не нашлось клеток, после замены которых кроссворд решается логикой, среди не более чем 2700 (3 % "
              "клеток); открытыми остались клеток: 90000 из 90000; ничего не записано. При коэффициентах от 1 до 4 "
              "логика одна кроссворд не решает.\n");
    EXPECT_EQ(FileText(output), "1\r\n");
  }
  // In a book, the picture without a repair stops it, and the others' repairs are not told.
  const fs::path book = dir_ / "book.pdf";
  const std::string diagonal = Picture("diagonal.bmp", Diagonal());
  const Outcome outcome = Run({"--fix", "-f", "pdf", "-k", "1", "--budget", "0", "-o", book.string(), diagonal, noise});
  EXPECT_EQ(outcome.exitCode, 5);
  EXPECT_EQ(outcome.err.find("fixed"), std::string::npos) << outcome.err;
  EXPECT_FALSE(fs::exists(book));
}

TEST_F(ConvertToolTest, SeveralPicturesMakeOneBookWithItsAnswersAtTheBack) {
  const std::string first = Picture("first.bmp"), second = Picture("second.bmp"), third = Picture("third.bmp");
  const fs::path book = dir_ / "book.pdf";
  const auto read = [&](const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"-f", "pdf", "-k", "5", "-o", book.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    for (const std::string& picture : {first, second, third}) arguments.push_back(picture);
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const Outcome info = test::RunProgram({TALVEK_PDFINFO, book.string()}, dir_.path());
    const Outcome text = test::RunProgram({TALVEK_PDFTOTEXT, book.string(), "-"}, dir_.path());
    return std::pair{info.out, text.out};
  };
  const auto [info, text] = read({});
  // Three pages of puzzles, a blank one, then the three answers on one page.
  EXPECT_NE(info.find("Pages:           5\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;
  for (const char* heading :
       {"1. first", "2. second", "3. third", "Ответ 1", "Ответ 3", "4×2 · одно решение логикой · уровень "})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  EXPECT_LT(text.find("1. first"), text.find("2. second"));

  // Repaired, each gets its lines on standard error, in order, and the repair's verdict.
  const std::string diagonal = Picture("diagonal.bmp", Diagonal());
  const Outcome fixed = Run({"--fix", "-f", "pdf", "-k", "2", "-o", book.string(), diagonal, diagonal});
  EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
  EXPECT_EQ(WithoutSeconds(fixed.err), "fixed 1  LINE  S\n2 2\nfixed 1  LINE  S\n2 2\n");

  const auto [letter, titled] = read({"--paper", "letter", "--no-answer", "--title", "Зима"});
  EXPECT_NE(letter.find("Pages:           3\n"), std::string::npos) << letter;
  EXPECT_NE(letter.find("612 x 792"), std::string::npos) << letter;
  EXPECT_NE(titled.find("3. Зима"), std::string::npos) << titled;
  EXPECT_EQ(titled.find("Ответ"), std::string::npos);

  // A picture that fails stops the book with its message, and nothing is written.
  fs::remove(book);
  const Outcome failed = Run({"-f", "pdf", "-o", book.string(), first, (dir_ / "missing.bmp").string(), third});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("missing.bmp"), std::string::npos) << failed.err;
  EXPECT_FALSE(fs::exists(book));
}

TEST_F(ConvertToolTest, CheckOfAPictureThatCannotBeReadSaysSoOnce) {
  test::WriteBytes(dir_ / "bad.bmp", std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
  const Outcome outcome = Run({"--check", "-k", "1-200", (dir_ / "bad.bmp").string()});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.find("bad.bmp"), outcome.err.rfind("bad.bmp")) << outcome.err;
  EXPECT_NE(outcome.err.find("bad.bmp"), std::string::npos) << outcome.err;
}

TEST_F(ConvertToolTest, UnreadablePictureExitsWithOneAndLeavesTheOutputAlone) {
  const fs::path output = dir_ / "out.jcp";
  { std::ofstream(output, std::ios::binary) << "earlier"; }
  test::WriteBytes(dir_ / "bad.bmp", std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
  for (const char* name : {"missing.bmp", "bad.bmp"}) {
    const Outcome outcome = Run({"-o", output.string(), (dir_ / name).string()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(".\n")) << outcome.err;  // a message, like every other, ends its sentence
    EXPECT_EQ(test::FileText(output), "earlier");
  }
  const Outcome fresh = Run({"-o", (dir_ / "new.jcp").string(), (dir_ / "missing.bmp").string()});
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir_ / "new.jcp"));
}

// The picture itself, by its name, through a symbolic link or through another hard link, is
// never the output: refused before anything is read or written.
TEST_F(ConvertToolTest, OutputOntoThePictureItselfIsRefusedAndThePictureKept) {
  const std::string picture = Picture("cat.bmp");
  const std::vector<std::uint8_t> bytes = test::ReadBytes(picture);
  fs::create_symlink("cat.bmp", dir_ / "link.bmp");
  fs::create_hard_link(picture, dir_ / "same.jcp");
  for (const fs::path& output : {fs::path(picture), dir_ / "link.bmp", dir_ / "same.jcp"}) {
    const Outcome outcome = Run({"-k", "5", "-o", output.string(), picture});
    EXPECT_EQ(outcome.exitCode, 1) << output;
    EXPECT_EQ(outcome.err, "talvek-convert: Не удалось сохранить файл «" + output.string() + "»: это сам рисунок «" +
                               picture + "», кроссворд записал бы поверх него; выберите другое имя.\n");
    EXPECT_EQ(test::ReadBytes(picture), bytes) << output;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
}

// Each fault named for what it is: a file of no known kind lists the kinds, a JPEG of no width
// says so, a folder is a folder.
TEST_F(ConvertToolTest, MessagesNameTheRealCause) {
  std::vector<std::uint8_t> png = test::EncodePng(TestPicture(4, 4));
  png[0] = 'x';
  test::WriteBytes(dir_ / "changed.png", png);
  std::vector<std::uint8_t> jpeg = test::EncodeJpeg(TestPicture(16, 16), test::JpegKind::Baseline);
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) jpeg[i + 7] = jpeg[i + 8] = 0;  // the frame's width
  test::WriteBytes(dir_ / "narrow.jpg", jpeg);
  fs::create_directory(dir_ / "folder.bmp");
  const std::pair<const char*, std::string> cases[] = {
      {"changed.png",
       "Не удалось прочитать рисунок «" + (dir_ / "changed.png").string() +
           "»: такой вид рисунка не поддерживается (это не BMP, PNG, JPEG, GIF, WebP или TIFF — других рисунков "
           "Talvek не знает)."},
      {"narrow.jpg", "Не удалось прочитать рисунок «" + (dir_ / "narrow.jpg").string() +
                         "»: файл повреждён (ширина или высота рисунка JPEG равна нулю)."},
      {"folder.bmp", "Не удалось открыть файл «" + (dir_ / "folder.bmp").string() + "»: это папка, а не файл."},
  };
  for (const auto& [name, message] : cases) {
    const Outcome outcome = Run({(dir_ / name).string()});
    EXPECT_EQ(outcome.exitCode, 1) << name;
    EXPECT_EQ(outcome.err, "talvek-convert: " + message + "\n");
  }
}

// Every kind is known by the file's first bytes, whatever its name says; each, cut short, is
// refused with the cause and exit 1.
TEST_F(ConvertToolTest, ConvertsEveryKindByItsSignatureAndRefusesItCut) {
  TestPicture picture(20, 10);
  picture.Fill(0, 0, 10, 10, kBlack);
  test::GifPicture gif;
  gif.screenWidth = gif.width = 20, gif.screenHeight = gif.height = 10;
  gif.palette = {test::kWhite, kBlack};
  for (const Rgb& colour : picture.pixels) gif.indexes.push_back(colour == kBlack ? 1 : 0);
  const std::pair<const char*, std::vector<std::uint8_t>> kinds[] = {
      {"png", test::EncodePng(picture)},
      {"jpg", test::EncodeJpeg(picture, test::JpegKind::Progressive)},
      {"gif", test::EncodeGif(gif)},
      {"webp", test::EncodeWebp(picture, true)},
      {"tif", test::EncodeTiff(picture, {test::TiffFormat::Rgb, 5, true}, dir_.path())},
  };
  for (const auto& [kind, bytes] : kinds) {
    test::WriteBytes(dir_ / "drawing.bmp", bytes);
    const Outcome outcome = Run({(dir_ / "drawing.bmp").string()});
    EXPECT_EQ(outcome.exitCode, 0) << kind << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "10\r\n") << kind;

    // The end of the pixels, or for TIFF (whose directory comes last) of the directory.
    const fs::path cutFile = dir_ / (std::string("cut.") + kind);
    test::WriteBytes(cutFile, std::span(bytes).first(bytes.size() - 20));
    const Outcome cut = Run({cutFile.string()});
    EXPECT_EQ(cut.exitCode, 1) << kind;
    EXPECT_EQ(cut.out, "") << kind;
    const std::string cause =
        std::string(kind) == "tif" ? "файл обрывается в заголовке" : "файл короче, чем нужно для всех точек";
    EXPECT_EQ(cut.err, "talvek-convert: Не удалось прочитать рисунок «" + cutFile.string() + "»: файл повреждён (" +
                           cause + ").\n");
  }
}

TEST_F(ConvertToolTest, WhiteLevelDecidesWhereWhiteBegins) {
  TestPicture picture(20, 10, {230, 230, 230});
  picture.Fill(0, 0, 10, 10, {100, 100, 100});
  const std::string file = Picture("grey.bmp", picture);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{file}, "11\r\n"},
      {{"--white", "255", file}, "11\r\n"},
      {{"--white", "200", file}, "10\r\n"},
      {{"--white=231", file}, "11\r\n"},
      {{"--white", "auto", file}, "10\r\n"},
  };
  for (const auto& [arguments, puzzle] : cases) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, puzzle) << arguments.front();
  }
  // Two dark cells on a diagonal have two answers; at 255 every cell is filled, which has one.
  TestPicture diagonal(10, 10, {230, 230, 230});
  diagonal.Fill(0, 0, 5, 5, {100, 100, 100});
  diagonal.Fill(5, 5, 5, 5, {100, 100, 100});
  const std::string photo = Picture("diagonal.bmp", diagonal);
  const Outcome automatic = Run({"--check", "--white", "auto", "-k", "5", photo});
  EXPECT_EQ(automatic.exitCode, 3) << automatic.err;
  EXPECT_TRUE(automatic.out.starts_with("5  2x2  MULT")) << automatic.out;
  const Outcome pure = Run({"--check", "-k", "5", photo});
  EXPECT_EQ(pure.exitCode, 0) << pure.err;
  EXPECT_TRUE(pure.out.starts_with("5  2x2  LINE")) << pure.out;
  for (const char* bad : {"0", "256", "x", "auto1", ""}) {
    const Outcome outcome = Run({"--white", bad, file});
    EXPECT_EQ(outcome.exitCode, 2) << bad;
    EXPECT_NE(outcome.err.find("уровень белого"), std::string::npos) << outcome.err;
  }
}

TEST_F(ConvertToolTest, FillShareKeepsThinLinesAndTrimDropsEmptyEdges) {
  TestPicture picture(15, 6);
  picture.Fill(4, 0, 1, 6, kBlack);  // a one-pixel line, a third of each block it crosses
  const std::string file = Picture("line.bmp", picture);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-k", "3", file}, "00000\r\n00000\r\n"},
      {{"-k", "3", "--fill", "25", file}, "01000\r\n01000\r\n"},
      {{"-k", "3", "--fill=34", file}, "00000\r\n00000\r\n"},
      {{"-k", "3", "--fill", "25", "--trim", file}, "1\r\n1\r\n"},
      {{"-k", "3", "--trim", file}, "00000\r\n00000\r\n"},  // nothing filled: kept whole
  };
  for (const auto& [arguments, puzzle] : cases) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, puzzle) << arguments[3];
  }
  const Outcome check = Run({"--check", "-k", "3", "--fill", "25", "--trim", file});
  EXPECT_EQ(WithoutSeconds(check.out), "3  1x2  LINE  S  level 1\n");
  for (const char* bad : {"0", "100", "x", ""}) {
    const Outcome outcome = Run({"--fill", bad, file});
    EXPECT_EQ(outcome.exitCode, 2) << bad;
    EXPECT_NE(outcome.err.find("доля закраски"), std::string::npos) << outcome.err;
  }
}

TEST_F(ConvertToolTest, OutputThatCannotBeWrittenExitsWithOne) {
  const std::string picture = Picture("p.bmp");
  const Outcome full = Run({picture}, "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("диск переполнен"), std::string::npos) << full.err;

  const Outcome noFolder = Run({"-o", (dir_ / "nowhere" / "out.jcp").string(), picture});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_NE(noFolder.err.find("out.jcp"), std::string::npos) << noFolder.err;
}

// The puzzle a picture gives, computed from the colours of every pixel.
std::string PuzzleFromColours(const fs::path& picture, int k) {
  PixelSource source(picture, PictureCodecs());
  return test::ReferencePuzzle(test::ReadBack(source), k);
}

TEST_F(ConvertToolTest, EveryCorpusPictureGivesItsPuzzleOrAClearRefusal) {
  const fs::path corpus = TALVEK_CORPUS_DIR;
  if (!fs::exists(corpus)) GTEST_SKIP() << "no BMP corpus at " << corpus;
  int converted = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().string());
    for (int k : {1, 3}) {
      const Outcome outcome = Run({"-k", std::to_string(k), entry.path().string()});
      ASSERT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 1) << "exit " << outcome.exitCode << ": " << outcome.err;
      if (outcome.exitCode == 0) {
        EXPECT_EQ(outcome.out, PuzzleFromColours(entry.path(), k));
        EXPECT_EQ(Run({"-k", std::to_string(k), "--fill", "50", entry.path().string()}).out, outcome.out);
        ++converted;
      } else {
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(entry.path().filename().string()), std::string::npos) << outcome.err;
        ++refused;
      }
    }
  }
  EXPECT_GT(converted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace talvek
