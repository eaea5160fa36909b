// What the puzzle page says about each verdict, and which cells it marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "app/VerdictDisplay.h"
#include "tests/app/QtPrinters.h"

namespace talvek {
namespace {

constexpr std::chrono::seconds kBudget{10};

SolveReport Report(Verdict verdict, std::size_t differing = 0, std::size_t open = 0, int level = 0) {
  SolveReport report;
  report.verdict = verdict;
  report.level = level;
  report.differing.assign(differing, CellPosition{0, 0});
  report.openAfterLineLogic.assign(open, CellPosition{1, 1});
  return report;
}

TEST(VerdictDisplayTest, EachVerdictHasItsText) {
  const std::tuple<Verdict, int, QString> cases[] = {
      {Verdict::LINE, 3, "Одно решение, логикой, сложность 3 из 10"},
      {Verdict::BRANCH, 10, "Одно решение, с догадками, сложность 10 из 10"},
      {Verdict::NONE, 0, "Решений нет"},
      {Verdict::UNKNOWN, 0, "Не удалось проверить за 10 с"},
  };
  for (const auto& [verdict, level, text] : cases) {
    SCOPED_TRACE(VerdictName(verdict));
    EXPECT_EQ(VerdictText(Report(verdict, 0, 0, level), kBudget), text);
    EXPECT_NE(VerdictHint(Report(verdict, 0, 0, level), kBudget), CheckingHint());
    EXPECT_EQ(VerdictHint(Report(verdict), kBudget).contains("от 1 до 10"), level > 0) << "what the figures mean";
  }
  EXPECT_EQ(VerdictText(Report(Verdict::UNKNOWN), std::chrono::seconds(3)), "Не удалось проверить за 3 с");
  EXPECT_TRUE(VerdictHint(Report(Verdict::UNKNOWN), std::chrono::seconds(3)).contains("3 с"));
}

TEST(VerdictDisplayTest, ALongCheckCountsItsSecondsAndUnknownOffersALongerOne) {
  EXPECT_EQ(CheckingText(), "Проверка…");
  EXPECT_EQ(CheckingText(std::chrono::seconds(3)), "Проверка… 3 с");
  EXPECT_EQ(CheckLongerText(kBudget, std::chrono::seconds(60)),
            "Не удалось за 10 с. <a href=\"longer\">Проверить за 60 с</a>");
}

// A grid with one colour on 95 % of its cells or more is said first, with the controls that change it.
TEST(VerdictDisplayTest, AGridOfNearlyOneColourIsSaidBesideTheVerdict) {
  const auto grid = [](std::size_t filled, std::size_t cells) {
    Solution answer(int(cells), 1);
    std::fill(answer.cells.begin(), answer.cells.begin() + std::ptrdiff_t(filled), 1);
    return answer;
  };
  const struct {
    std::size_t filled, cells;
    Verdict verdict;
    int level;
    QString text;
  } cases[] = {
      {100, 100, Verdict::LINE, 1, "Всё закрашено: см. «Белый от», закраску. Логикой, 1 из 10"},
      {95, 100, Verdict::BRANCH, 8, "Закрашено 95 %: см. «Белый от», закраску. Догадки, 8 из 10"},
      {1999, 2000, Verdict::LINE, 2, "Закрашено 99 %: см. «Белый от», закраску. Логикой, 2 из 10"},
      {0, 100, Verdict::LINE, 1, "Всё пусто: см. «Белый от», закраску. Логикой, 1 из 10"},
      {4, 100, Verdict::MULT, 0, "Пусто 96 %: см. «Белый от», закраску. Несколько решений"},
      {6, 100, Verdict::LINE, 2, "Одно решение, логикой, сложность 2 из 10"},
      {94, 100, Verdict::LINE, 2, "Одно решение, логикой, сложность 2 из 10"},
  };
  for (const auto& c : cases) {
    SolveReport report = Report(c.verdict, 0, 0, c.level);
    report.answers = {grid(c.filled, c.cells)};
    EXPECT_EQ(VerdictText(report, kBudget), c.text) << c.filled << " of " << c.cells;
    EXPECT_EQ(VerdictHint(report, kBudget).contains("Почти все клетки одного цвета"),
              c.text != VerdictText(Report(c.verdict, 0, 0, c.level), kBudget));
  }
}

// Russian says 1, 21, 101 "спорная клетка"; 2-4, 22-24 "спорные клетки"; 5-20, 25, 111-114 "спорных клеток".
TEST(VerdictDisplayTest, DisputedCellsAreCountedInRussian) {
  const std::pair<std::size_t, QString> cases[] = {
      {1, "1 спорная клетка"},     {2, "2 спорные клетки"},     {4, "4 спорные клетки"},
      {5, "5 спорных клеток"},     {11, "11 спорных клеток"},   {12, "12 спорных клеток"},
      {14, "14 спорных клеток"},   {20, "20 спорных клеток"},   {21, "21 спорная клетка"},
      {22, "22 спорные клетки"},   {25, "25 спорных клеток"},   {101, "101 спорная клетка"},
      {111, "111 спорных клеток"}, {112, "112 спорных клеток"}, {1004, "1004 спорные клетки"},
  };
  for (const auto& [count, tail] : cases)
    EXPECT_EQ(VerdictText(Report(Verdict::MULT, count), kBudget), "Несколько решений: " + tail);
}

TEST(VerdictDisplayTest, MarksTheDisputedOrTheOpenCells) {
  EXPECT_EQ(CellsToMark(Report(Verdict::MULT, 4, 9)).size(), 4u) << "where the two answers differ";
  EXPECT_EQ(CellsToMark(Report(Verdict::BRANCH, 0, 9)).size(), 9u) << "what line logic leaves open";
  for (const Verdict verdict : {Verdict::LINE, Verdict::NONE, Verdict::UNKNOWN})
    EXPECT_TRUE(CellsToMark(Report(verdict, 4, 9)).empty()) << VerdictName(verdict);
}

}  // namespace
}  // namespace talvek
