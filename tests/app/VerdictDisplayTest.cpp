// What the puzzle page says about each verdict, and which cells it marks.

#include <gtest/gtest.h>

#include <string>

#include "app/VerdictDisplay.h"
#include "tests/app/QtPrinters.h"

namespace talvek {
namespace {

constexpr std::chrono::seconds kBudget{10};

SolveReport Report(Verdict verdict, std::size_t differing = 0, std::size_t open = 0) {
  SolveReport report;
  report.verdict = verdict;
  report.differing.assign(differing, CellPosition{0, 0});
  report.openAfterLineLogic.assign(open, CellPosition{1, 1});
  return report;
}

TEST(VerdictDisplayTest, EachVerdictHasItsText) {
  const std::pair<Verdict, QString> cases[] = {
      {Verdict::LINE, "Решается логикой, ответ единственный"},
      {Verdict::BRANCH, "Ответ единственный, но нужны догадки"},
      {Verdict::NONE, "Решений нет"},
      {Verdict::UNKNOWN, "Не удалось проверить за 10 с"},
  };
  for (const auto& [verdict, text] : cases) {
    SCOPED_TRACE(VerdictName(verdict));
    EXPECT_EQ(VerdictText(Report(verdict), kBudget), text);
    EXPECT_NE(VerdictHint(Report(verdict), kBudget), CheckingHint());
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
