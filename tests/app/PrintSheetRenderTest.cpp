#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "app/FileNames.h"
#include "app/SaveFormats.h"
#include "formats/PrintSheet.h"
#include "formats/PuzzleFileIo.h"
#include "pdf/PrintSheetPdf.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SolutionRows.h"
#include "tests/support/TempDir.h"

// The printable sheet as a reader sees it: the PDF rendered and read back by poppler, the SVG
// rendered by Qt's own SVG renderer, and the pixels checked against the layout.

namespace talvek {
namespace {

namespace fs = std::filesystem;

constexpr int kDotsPerInch = 300;
constexpr double kPixelsPerMm = kDotsPerInch / 25.4;
constexpr double kHeaderBottom = 26;  // the title, the page's number and the map of the pages above

// 12 x 7: thick lines at 0, 5, 10 and 12 across, 0, 5 and 7 down; the third row is empty.
Nonogram TestPuzzle() {
  return NonogramOf(test::SolutionOfRows({"##.###..#.#.", "#..........#", "............", ".#########..",
                                          "##.##.##.##.", "#.#.#.#.#.#.", "############"}),
                    "Проверка");
}

// How much ink crosses a short scan line of the page, in pixels: the width of what is drawn there.
double Ink(const QImage& page, QPointF fromMm, QPointF toMm) {
  const QPoint from = (fromMm * kPixelsPerMm).toPoint(), to = (toMm * kPixelsPerMm).toPoint();
  double ink = 0;
  for (int y = from.y(); y <= to.y(); ++y)
    for (int x = from.x(); x <= to.x(); ++x) ink += (255 - qGray(page.pixel(x, y))) / 255.0;
  return ink;
}

// Every grid line of the part is drawn, and those every 5 cells from the top-left and at the
// edges are clearly thicker than the rest.
void ExpectGridLines(const QImage& page, const SheetGrid& grid) {
  const double cell = grid.cell;
  const auto widths = [&](bool down, int count) {
    std::vector<double> ink;
    for (int i = 0; i <= count; ++i) {
      // Across each line, through the middle of the first cell next to it.
      const double at = (down ? grid.left : grid.top) + i * cell;
      const double middle = (down ? grid.top : grid.left) + cell / 2;
      ink.push_back(down ? Ink(page, {at - cell / 3, middle}, {at + cell / 3, middle})
                         : Ink(page, {middle, at - cell / 3}, {middle, at + cell / 3}));
    }
    return ink;
  };
  for (const bool down : {true, false}) {
    const int count = down ? grid.cols : grid.rows;
    const std::vector<double> ink = widths(down, count);
    double thinnestThick = 1e9, thickestThin = 0;
    for (int i = 0; i <= count; ++i) {
      EXPECT_GT(ink[std::size_t(i)], 0.5) << (down ? "column" : "row") << " line " << i << " is missing";
      if (i % 5 == 0 || i == count)
        thinnestThick = std::min(thinnestThick, ink[std::size_t(i)]);
      else
        thickestThin = std::max(thickestThin, ink[std::size_t(i)]);
    }
    EXPECT_GT(thinnestThick, 2 * thickestThin)
        << (down ? "column" : "row") << " lines: " << ::testing::PrintToString(ink);
  }
}

// The part is black in the middle of exactly the cells filled in `filled`.
void ExpectFilledCells(const QImage& page, const SheetGrid& grid, const Solution& filled) {
  const double cell = grid.cell;
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) {
      const QPointF centre(grid.left + (col + 0.5) * cell, grid.top + (row + 0.5) * cell);
      const bool black = qGray(page.pixel((centre * kPixelsPerMm).toPoint())) < 128;
      EXPECT_EQ(black, filled.At(grid.firstCol + col, grid.firstRow + row) != 0) << "cell " << col << "," << row;
    }
}

// Runs one of poppler's tools in `folder` and gives what it prints.
QString RunTool(const char* program, std::vector<std::string> arguments, const fs::path& folder) {
  arguments.insert(arguments.begin(), program);
  const test::ProgramOutcome outcome = test::RunProgram(arguments, folder);
  EXPECT_EQ(outcome.exitCode, 0) << program << ": " << outcome.err;
  return QString::fromStdString(outcome.out);
}

struct Word {
  QString text;
  QRectF mm;
};

// The words on each page of the PDF with their boxes, as poppler reads them.
std::vector<std::vector<Word>> PageWords(const fs::path& pdf) {
  const QString html = RunTool(TALVEK_PDFTOTEXT, {"-bbox", pdf.string(), "-"}, pdf.parent_path());
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<std::vector<Word>> pages;
  for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
    pages.emplace_back();
    for (const QRegularExpressionMatch& match : word.globalMatch(page)) {
      const auto at = [&](int i) { return match.captured(i).toDouble() * 25.4 / 72; };
      pages.back().push_back({match.captured(5), QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4)))});
    }
  }
  return pages;
}

TEST(PrintSheetPdfTest, TheCluesInPlaceThickLinesEveryFiveCellsAndTheAnswerFromAnOddPage) {
  test::TempDir dir;
  const Nonogram puzzle = TestPuzzle();
  const fs::path pdf = dir / u8"проверка.pdf";
  WritePuzzleFileOrPdf(pdf, puzzle, PuzzleFormat::Pdf, {Paper::A4, {Verdict::LINE, std::nullopt}});
  const PrintSheet sheet = PrintSheetOf(puzzle, SheetVerdict{Verdict::LINE, std::nullopt});
  ASSERT_EQ(sheet.pages.size(), 3u) << "the puzzle, a blank page, the answer";

  const std::vector<Word> words = PageWords(pdf).at(0);
  for (const SheetText& text : sheet.pages[0].texts) {
    if (text.text.find(' ') != std::string::npos) continue;  // poppler gives a phrase word by word
    const QString expected = QString::fromStdString(text.text);
    const bool found = std::any_of(words.begin(), words.end(), [&](const Word& word) {
      const QPointF offset = word.mm.center() - QPointF(text.x, text.y - 0.36 * text.size);
      return word.text == expected && std::abs(offset.y()) < text.size / 2 &&
             (text.anchor != TextAnchor::Middle || std::abs(offset.x()) < text.size / 2);
    });
    EXPECT_TRUE(found) << "«" << text.text << "» at " << text.x << ", " << text.y << " mm";
  }

  RunTool(TALVEK_PDFTOPPM, {"-r", std::to_string(kDotsPerInch), "-gray", pdf.string(), (dir / "page").string()},
          dir.path());
  const QImage puzzlePage(ToQString(dir / "page-1.pgm")), blankPage(ToQString(dir / "page-2.pgm")),
      answerPage(ToQString(dir / "page-3.pgm"));
  ASSERT_FALSE(puzzlePage.isNull());
  ASSERT_FALSE(answerPage.isNull());
  EXPECT_FALSE(fs::exists(dir / "page-4.pgm"));
  EXPECT_NEAR(puzzlePage.width(), 210 * kPixelsPerMm, 2);
  EXPECT_NEAR(puzzlePage.height(), 297 * kPixelsPerMm, 2);
  ExpectGridLines(puzzlePage, sheet.pages[0].grids[0]);
  ExpectFilledCells(puzzlePage, sheet.pages[0].grids[0], Solution(12, 7));
  ExpectFilledCells(answerPage, sheet.pages[2].grids[0], *puzzle.goal);
  // The clues stand on a light shade, which leaves them and the grid clear.
  const SheetBox& shade = sheet.pages[0].boxes.at(0);
  ASSERT_TRUE(shade.shade);
  const int grey = qGray(puzzlePage.pixel((QPointF(shade.x + 0.3, shade.y + 0.3) * kPixelsPerMm).toPoint()));
  EXPECT_GT(grey, 200);
  EXPECT_LT(grey, 250);
}

// Poppler's report of the PDF: its page count and size, then the fonts, each embedded.
struct PdfReport {
  int pages = 0;
  QString size;  // of the first page, "595 x 842"
  bool fontsEmbedded = true;
};

PdfReport Report(const fs::path& pdf) {
  PdfReport report;
  for (const QString& line : RunTool(TALVEK_PDFINFO, {pdf.string()}, pdf.parent_path()).split('\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) report.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith(QStringLiteral("Page size:"))) report.size = line.mid(10).trimmed().section(' ', 0, 2);
  }
  // Name, type (of one or two words), encoding, then emb, sub, uni, object and generation.
  const QStringList fonts = RunTool(TALVEK_PDFFONTS, {pdf.string()}, pdf.parent_path()).split('\n').mid(2);
  for (const QString& line : fonts) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    if (fields.size() >= 8 && fields[fields.size() - 5] != QStringLiteral("yes")) report.fontsEmbedded = false;
  }
  return report;
}

// The words of a puzzle's pages as poppler reads them, placed on the poster: every number of
// every row and column once, in order, in its line beside or above the grid, so that no two ran
// together into one word; up to 200 cells a side, none under 8 pt.
void ExpectPosterReadBack(const Nonogram& puzzle, const PrintSheet& sheet, int index,
                          const std::vector<std::vector<Word>>& words) {
  const SheetPuzzlePrint& print = sheet.puzzles.at(std::size_t(index));
  const double cell = print.cell, halfDigit = 0.5 * 0.556 * print.clue - 0.01;
  struct Placed {
    double at;  // along its line
    const Word* word;
    int page;
  };
  std::vector<std::vector<Placed>> rows(std::size_t(puzzle.Rows())), cols(std::size_t(puzzle.Cols()));
  for (int i = print.firstPage; i < print.firstPage + print.pages; ++i) {
    const SheetPage& page = sheet.pages[std::size_t(i)];
    if (!page.place) continue;
    for (const Word& word : words[std::size_t(i)]) {
      if (word.mm.center().y() < kHeaderBottom) continue;
      const QPointF at = word.mm.center() - QPointF(page.place->x, page.place->y);
      const int row = int(std::floor(at.y() / cell)), col = int(std::floor(at.x() / cell));
      if (at.x() < 0 && row >= 0 && row < puzzle.Rows()) rows[std::size_t(row)].push_back({at.x(), &word, i});
      if (at.y() < 0 && col >= 0 && col < puzzle.Cols()) cols[std::size_t(col)].push_back({at.y(), &word, i});
      // Liberation Sans's box is 1.117 ems high.
      if (std::max(puzzle.Cols(), puzzle.Rows()) <= 200 && (at.x() < 0 || at.y() < 0)) {
        ASSERT_GE(word.mm.height() / 1.117, 7.9 * 25.4 / 72) << word.text.toStdString();
      }
    }
  }
  const auto texts = [](std::vector<Placed>& line) {
    std::sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
    std::vector<std::string> numbers;
    for (const Placed& placed : line) numbers.push_back(placed.word->text.toStdString());
    return numbers;
  };
  for (int row = 0; row < puzzle.Rows(); ++row) {
    auto& line = rows[std::size_t(row)];
    ASSERT_EQ(texts(line), test::ShownNumbers(puzzle.rowClues[std::size_t(row)])) << "row " << row + 1;
    for (std::size_t k = 1; k < line.size(); ++k)
      if (line[k].page == line[k - 1].page) {
        EXPECT_GE(line[k].word->mm.left() - line[k - 1].word->mm.right(), halfDigit) << "row " << row + 1;
      }
  }
  for (int col = 0; col < puzzle.Cols(); ++col)
    ASSERT_EQ(texts(cols[std::size_t(col)]), test::ShownNumbers(puzzle.colClues[std::size_t(col)]))
        << "column " << col + 1;
  // Numbers of neighbouring columns that stand level stay half a digit apart, in the font's own
  // widths as poppler measures them.
  for (int col = 1; col < puzzle.Cols(); ++col)
    for (const Placed& left : cols[std::size_t(col - 1)])
      for (const Placed& right : cols[std::size_t(col)])
        if (left.page == right.page && std::abs(left.at - right.at) < 0.1) {
          EXPECT_GE(right.word->mm.left() - left.word->mm.right(), halfDigit)
              << left.word->text.toStdString() << " and " << right.word->text.toStdString() << " at column " << col;
        }
}

// The number on each page of the PDF as the sheet numbers them.
void ExpectPageNumbers(const std::vector<std::vector<Word>>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    QString all;
    for (const Word& word : words[i]) all += word.text + ' ';
    EXPECT_TRUE(all.contains(QStringLiteral("лист %1 из %2").arg(i + 1).arg(words.size())))
        << "page " << i + 1 << ": " << all.left(200).toStdString();
  }
}

struct SheetCase {
  const char* name;
  std::vector<Nonogram> puzzles;
  Paper paper;
};

TEST(PrintSheetPdfTest, EverySizeAndABookReadBackWithEveryClueOnceInItsPlace) {
  const auto shapes = [](int cols, int rows) { return NonogramOf(test::ShapesSolution(cols, rows), "Фигуры"); };
  const auto dithered = [](int cols, int rows) { return NonogramOf(test::DitheredSolution(cols, rows), "Фото"); };
  // Runs over 100 cells long in neighbouring columns: three-digit numbers side by side.
  const auto pillars = [] {
    Solution grid(20, 230);
    for (int col = 0; col < grid.cols; ++col)
      for (int row = 0; row < grid.rows; ++row) grid.At(col, row) = row != 100 + col % 7 && row != 150 - col % 5;
    return NonogramOf(grid, "Столбы");
  };
  const SheetCase cases[] = {
      {"10x10", {shapes(10, 10)}, Paper::A4},
      {"100x100 line art", {shapes(100, 100)}, Paper::A4},
      {"150x150 dithered", {dithered(150, 150)}, Paper::A4},
      {"200x200", {shapes(200, 200)}, Paper::Letter},
      {"300x300 line art", {shapes(300, 300)}, Paper::A4},
      {"300x300 dithered", {dithered(300, 300)}, Paper::A4},
      {"20x230 pillars", {pillars()}, Paper::A4},
      {"a book of 3", {dithered(30, 30), shapes(12, 7), shapes(60, 45)}, Paper::Letter},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::vector<SheetPuzzle> entries;
    for (const Nonogram& puzzle : c.puzzles) entries.push_back({&puzzle, SheetVerdict{Verdict::BRANCH, std::nullopt}});
    const PrintSheet sheet = PrintSheetOf(entries, {c.paper, true});
    const fs::path pdf = dir / "sheet.pdf";
    const std::string bytes = PrintSheetPdf(sheet);
    test::WriteBytes(pdf, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const PdfReport report = Report(pdf);
    EXPECT_EQ(report.pages, int(sheet.pages.size()));
    const bool lying = sheet.pages[0].width > sheet.pages[0].height;
    const QString upright = c.paper == Paper::Letter ? QStringLiteral("612 x 792") : QStringLiteral("595 x 842");
    const QString across = c.paper == Paper::Letter ? QStringLiteral("792 x 612") : QStringLiteral("842 x 595");
    EXPECT_EQ(report.size, lying ? across : upright);
    EXPECT_TRUE(report.fontsEmbedded);
    const std::vector<std::vector<Word>> words = PageWords(pdf);
    ASSERT_EQ(words.size(), sheet.pages.size());
    ExpectPageNumbers(words);
    for (std::size_t i = 0; i < c.puzzles.size(); ++i) ExpectPosterReadBack(c.puzzles[i], sheet, int(i), words);
    // The answers from an odd page, each labelled.
    ASSERT_EQ(sheet.firstAnswerPage % 2, 0);
    QString answers;
    for (std::size_t i = std::size_t(sheet.firstAnswerPage); i < words.size(); ++i)
      for (const Word& word : words[i]) answers += word.text + ' ';
    EXPECT_TRUE(answers.contains(c.puzzles.size() > 1 ? QStringLiteral("Ответ 3") : QStringLiteral("Ответ")));
  }
}

TEST(PrintSheetSvgTest, QtDrawsThePuzzleAboveItsAnswerWithThickLinesEveryFiveCells) {
  const Nonogram puzzle = TestPuzzle();
  const PrintSheet sheet = EditSheetOf(puzzle);
  QSvgRenderer renderer(QByteArray::fromStdString(PuzzleText(puzzle, PuzzleFormat::Svg)));
  ASSERT_TRUE(renderer.isValid());
  QImage drawing(qRound(sheet.pages[0].width * kPixelsPerMm), qRound(sheet.pages[0].height * kPixelsPerMm),
                 QImage::Format_RGB32);
  drawing.fill(Qt::red);  // the SVG's own white ground must cover it
  {
    QPainter painter(&drawing);
    renderer.render(&painter, QRectF(drawing.rect()));
  }
  EXPECT_EQ(drawing.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(drawing.pixel(drawing.width() - 1, drawing.height() - 1), qRgb(255, 255, 255));
  const SheetGrid &clued = sheet.pages[0].grids[0], &answer = sheet.pages[0].grids[1];
  ExpectGridLines(drawing, clued);
  ExpectFilledCells(drawing, clued, Solution(12, 7));
  ExpectFilledCells(drawing, answer, *puzzle.goal);
}

}  // namespace
}  // namespace talvek
