#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "app/FileNames.h"
#include "app/SaveFormats.h"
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
constexpr double kHeaderBottom = 27;  // the title, the page's number and the map of the parts above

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
void ExpectGridLines(const QImage& page, const SheetGrid& grid, double cell) {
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
void ExpectFilledCells(const QImage& page, const SheetGrid& grid, double cell, const Solution& filled) {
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

TEST(PrintSheetPdfTest, TwoA4PagesWithTheCluesInPlaceThickLinesEveryFiveCellsAndTheAnswer) {
  test::TempDir dir;
  const Nonogram puzzle = TestPuzzle();
  const fs::path pdf = dir / u8"проверка.pdf";
  WritePuzzleFileOrPdf(pdf, puzzle, PuzzleFormat::Pdf);
  const PrintSheet sheet = PrintSheetOf(puzzle);

  const std::vector<Word> words = PageWords(pdf).at(0);
  for (const SheetText& text : sheet.pages[0].texts) {
    if (text.text.find(' ') != std::string::npos) continue;  // poppler gives a phrase word by word
    const QString expected = QString::fromStdString(text.text);
    const bool found = std::any_of(words.begin(), words.end(), [&](const Word& word) {
      const QPointF offset = word.mm.center() - QPointF(text.x, text.y - 0.36 * text.size);
      return word.text == expected && std::abs(offset.y()) < sheet.cellSize / 2 &&
             (text.anchor != TextAnchor::Middle || std::abs(offset.x()) < sheet.cellSize / 2);
    });
    EXPECT_TRUE(found) << "«" << text.text << "» at " << text.x << ", " << text.y << " mm";
  }

  RunTool(TALVEK_PDFTOPPM, {"-r", std::to_string(kDotsPerInch), "-gray", pdf.string(), (dir / "page").string()},
          dir.path());
  const QImage puzzlePage(ToQString(dir / "page-1.pgm")), answerPage(ToQString(dir / "page-2.pgm"));
  ASSERT_FALSE(puzzlePage.isNull());
  ASSERT_FALSE(answerPage.isNull());
  EXPECT_FALSE(fs::exists(dir / "page-3.pgm"));
  EXPECT_NEAR(puzzlePage.width(), 210 * kPixelsPerMm, 2);
  EXPECT_NEAR(puzzlePage.height(), 297 * kPixelsPerMm, 2);
  ExpectGridLines(puzzlePage, sheet.pages[0].grids[0], sheet.cellSize);
  ExpectFilledCells(puzzlePage, sheet.pages[0].grids[0], sheet.cellSize, Solution(12, 7));
  ExpectFilledCells(answerPage, sheet.pages[1].grids[0], sheet.cellSize, *puzzle.goal);
}

// Poppler's report of the PDF: its page count and size, then the fonts, each embedded.
struct PdfReport {
  int pages = 0;
  bool landscape = false;
  bool fontsEmbedded = true;
};

PdfReport Report(const fs::path& pdf) {
  PdfReport report;
  for (const QString& line : RunTool(TALVEK_PDFINFO, {pdf.string()}, pdf.parent_path()).split('\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) report.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith(QStringLiteral("Page size:"))) report.landscape = line.contains(QStringLiteral("842 x 595"));
  }
  // Name, type (of one or two words), encoding, then emb, sub, uni, object and generation.
  const QStringList fonts = RunTool(TALVEK_PDFFONTS, {pdf.string()}, pdf.parent_path()).split('\n').mid(2);
  for (const QString& line : fonts) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    if (fields.size() >= 8 && fields[fields.size() - 5] != QStringLiteral("yes")) report.fontsEmbedded = false;
  }
  return report;
}

// The words of a part's clues as poppler reads them: every number of the part's rows and
// columns once, in order, beside and above their lines; the numbers of a row apart by half a
// digit at least and clear of the frame; and, up to 200 cells a side, no clue under 8 pt.
void ExpectCluesReadBack(const Nonogram& puzzle, const PrintSheet& sheet, const SheetGrid& grid,
                         const std::vector<Word>& words, bool legible) {
  const double cell = sheet.cellSize, halfDigit = 0.5 * 0.556 * sheet.clueSize;
  std::vector<std::vector<const Word*>> rows(std::size_t(grid.rows)), cols(std::size_t(grid.cols));
  for (const Word& word : words) {
    const QPointF centre = word.mm.center();
    if (centre.y() < kHeaderBottom) continue;
    const int row = int(std::floor((centre.y() - grid.top) / cell)),
              col = int(std::floor((centre.x() - grid.left) / cell));
    if (centre.x() < grid.left && row >= 0 && row < grid.rows) rows[std::size_t(row)].push_back(&word);
    if (centre.y() < grid.top && col >= 0 && col < grid.cols) cols[std::size_t(col)].push_back(&word);
    // Liberation Sans's box is 1.117 ems high.
    if (legible) {
      ASSERT_GE(word.mm.height() / 1.117, 7.9 * 25.4 / 72) << word.text.toStdString();
    }
  }
  const auto texts = [](const std::vector<const Word*>& line) {
    std::vector<std::string> numbers;
    for (const Word* word : line) numbers.push_back(word->text.toStdString());
    return numbers;
  };
  for (int row = 0; row < grid.rows; ++row) {
    auto& line = rows[std::size_t(row)];
    std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->mm.left() < b->mm.left(); });
    ASSERT_EQ(texts(line), test::ShownNumbers(puzzle.rowClues[std::size_t(grid.firstRow + row)]))
        << "row " << grid.firstRow + row;
    for (std::size_t k = 1; k < line.size(); ++k) EXPECT_GE(line[k]->mm.left() - line[k - 1]->mm.right(), halfDigit);
    EXPECT_GE(grid.left - line.back()->mm.right(), halfDigit);
  }
  for (int col = 0; col < grid.cols; ++col) {
    auto& line = cols[std::size_t(col)];
    std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->mm.top() < b->mm.top(); });
    ASSERT_EQ(texts(line), test::ShownNumbers(puzzle.colClues[std::size_t(grid.firstCol + col)]))
        << "column " << grid.firstCol + col;
  }
}

TEST(PrintSheetPdfTest, EverySizeReadsBackWithEveryClueOnceInItsPlace) {
  for (const auto& [cols, rows] :
       {std::pair{5, 5}, {20, 20}, {60, 45}, {100, 100}, {160, 40}, {200, 200}, {1001, 1001}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    test::TempDir dir;
    const Nonogram puzzle = NonogramOf(test::ShapesSolution(cols, rows), "Фигуры");
    const PrintSheet sheet = PrintSheetOf(puzzle);
    const fs::path pdf = dir / "sheet.pdf";
    const std::string bytes = PrintSheetPdf(sheet);
    test::WriteBytes(pdf, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const PdfReport report = Report(pdf);
    EXPECT_EQ(report.pages, int(sheet.pages.size()));
    EXPECT_EQ(report.landscape, sheet.pageWidth > sheet.pageHeight);
    EXPECT_TRUE(report.fontsEmbedded);
    const std::vector<std::vector<Word>> words = PageWords(pdf);
    ASSERT_EQ(words.size(), sheet.pages.size());
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      QString all;
      for (const Word& word : words[i]) all += word.text + ' ';
      EXPECT_TRUE(all.contains(QStringLiteral("лист %1 из %2").arg(i + 1).arg(sheet.pages.size())))
          << all.left(200).toStdString();
      const SheetGrid& grid = sheet.pages[i].grids[0];
      if (!grid.answer) ExpectCluesReadBack(puzzle, sheet, grid, words[i], std::max(cols, rows) <= 200);
    }
  }
}

TEST(PrintSheetSvgTest, QtDrawsThePuzzleAboveItsAnswerWithThickLinesEveryFiveCells) {
  const Nonogram puzzle = TestPuzzle();
  const PrintSheet sheet = EditSheetOf(puzzle);
  QSvgRenderer renderer(QByteArray::fromStdString(PuzzleText(puzzle, PuzzleFormat::Svg)));
  ASSERT_TRUE(renderer.isValid());
  QImage drawing(qRound(sheet.pageWidth * kPixelsPerMm), qRound(sheet.pageHeight * kPixelsPerMm), QImage::Format_RGB32);
  drawing.fill(Qt::red);  // the SVG's own white ground must cover it
  {
    QPainter painter(&drawing);
    renderer.render(&painter, QRectF(drawing.rect()));
  }
  EXPECT_EQ(drawing.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(drawing.pixel(drawing.width() - 1, drawing.height() - 1), qRgb(255, 255, 255));
  const SheetGrid &clued = sheet.pages[0].grids[0], &answer = sheet.pages[0].grids[1];
  ExpectGridLines(drawing, clued, sheet.cellSize);
  ExpectFilledCells(drawing, clued, sheet.cellSize, Solution(12, 7));
  ExpectFilledCells(drawing, answer, sheet.cellSize, *puzzle.goal);
}

}  // namespace
}  // namespace talvek
