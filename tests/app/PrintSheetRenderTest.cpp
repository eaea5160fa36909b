#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "FileNames.h"
#include "PrintSheetPdf.h"
#include "RunProgram.h"
#include "SolutionRows.h"
#include "TempDir.h"
#include "formats/PuzzleFileIo.h"

// The printable sheet as a reader sees it: the PDF rendered and read back by poppler, the SVG
// rendered by Qt's own SVG renderer, and the pixels checked against the layout.

namespace talvek {
namespace {

namespace fs = std::filesystem;

constexpr int kDotsPerInch = 300;
constexpr double kPixelsPerMm = kDotsPerInch / 25.4;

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

// Every grid line is drawn, and those every 5 cells from the top-left and at the edges are
// clearly thicker than the rest.
void ExpectGridLines(const QImage& page, const PrintSheet& sheet, int cols, int rows) {
  const double cell = sheet.cellSize;
  const auto widths = [&](bool down, int count) {
    std::vector<double> ink;
    for (int i = 0; i <= count; ++i) {
      // Across each line, through the middle of the first cell next to it.
      const double at = (down ? sheet.gridLeft : sheet.gridTop) + i * cell;
      const double middle = (down ? sheet.gridTop : sheet.gridLeft) + cell / 2;
      ink.push_back(down ? Ink(page, {at - cell / 3, middle}, {at + cell / 3, middle})
                         : Ink(page, {middle, at - cell / 3}, {middle, at + cell / 3}));
    }
    return ink;
  };
  for (const bool down : {true, false}) {
    const int count = down ? cols : rows;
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

// The answer page is black in the middle of exactly the goal's filled cells.
void ExpectFilledCells(const QImage& page, const PrintSheet& sheet, const Solution& goal) {
  for (int row = 0; row < goal.rows; ++row)
    for (int col = 0; col < goal.cols; ++col) {
      const QPointF centre(sheet.gridLeft + (col + 0.5) * sheet.cellSize, sheet.gridTop + (row + 0.5) * sheet.cellSize);
      const bool black = qGray(page.pixel((centre * kPixelsPerMm).toPoint())) < 128;
      EXPECT_EQ(black, goal.At(col, row) != 0) << "cell " << col << "," << row;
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
  QPointF centreMm;
};

// The words on the PDF's first page with their places, as poppler reads them.
std::vector<Word> FirstPageWords(const fs::path& pdf) {
  const QString html = RunTool(TALVEK_PDFTOTEXT, {"-bbox", "-f", "1", "-l", "1", pdf.string(), "-"}, pdf.parent_path());
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<Word> words;
  for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
    const auto at = [&](int i) { return match.captured(i).toDouble() * 25.4 / 72; };
    words.push_back({match.captured(5), QPointF((at(1) + at(3)) / 2, (at(2) + at(4)) / 2)});
  }
  return words;
}

TEST(PrintSheetPdfTest, TwoA4PagesWithTheCluesInPlaceThickLinesEveryFiveCellsAndTheAnswer) {
  test::TempDir dir;
  const Nonogram puzzle = TestPuzzle();
  const fs::path pdf = dir / u8"проверка.pdf";
  WritePuzzleFileOrPdf(pdf, puzzle, PuzzleFormat::Pdf);
  const PrintSheet sheet = PrintSheetOf(puzzle);

  const std::vector<Word> words = FirstPageWords(pdf);
  for (const SheetText& text : sheet.pages[0].texts) {
    const QString expected = QString::fromStdString(text.text);
    const bool found = std::any_of(words.begin(), words.end(), [&](const Word& word) {
      const QPointF offset = word.centreMm - QPointF(text.x, text.y - 0.36 * text.size);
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
  ExpectGridLines(puzzlePage, sheet, 12, 7);
  ExpectFilledCells(puzzlePage, sheet, Solution(12, 7));
  ExpectFilledCells(answerPage, sheet, *puzzle.goal);
}

TEST(PrintSheetSvgTest, QtDrawsThePuzzleAboveItsAnswerWithThickLinesEveryFiveCells) {
  const Nonogram puzzle = TestPuzzle();
  const PrintSheet sheet = PrintSheetOf(puzzle);
  QSvgRenderer renderer(QByteArray::fromStdString(PuzzleText(puzzle, PuzzleFormat::Svg)));
  ASSERT_TRUE(renderer.isValid());
  const QSize pageSize(qRound(210 * kPixelsPerMm), qRound(297 * kPixelsPerMm));
  QImage drawing(pageSize.width(), 2 * pageSize.height(), QImage::Format_RGB32);
  drawing.fill(Qt::red);  // the SVG's own white ground must cover it
  {
    QPainter painter(&drawing);
    renderer.render(&painter, QRectF(drawing.rect()));
  }
  EXPECT_EQ(drawing.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(drawing.pixel(drawing.width() - 1, drawing.height() - 1), qRgb(255, 255, 255));
  const QImage puzzlePage = drawing.copy(QRect(QPoint(0, 0), pageSize));
  const QImage answerPage = drawing.copy(QRect(QPoint(0, pageSize.height()), pageSize));
  ExpectGridLines(puzzlePage, sheet, 12, 7);
  ExpectFilledCells(puzzlePage, sheet, Solution(12, 7));
  ExpectFilledCells(answerPage, sheet, *puzzle.goal);
}

}  // namespace
}  // namespace talvek
