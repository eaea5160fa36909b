#include "app/VerdictDisplay.h"

namespace talvek {

QString CheckingText() { return QStringLiteral("Проверка…"); }

QString CheckingText(std::chrono::seconds elapsed) { return QStringLiteral("Проверка… %1 с").arg(elapsed.count()); }

QString CheckingHint() {
  return QStringLiteral(
      "Идёт проверка: единственный ли у кроссворда ответ\n"
      "и можно ли решить его без догадок.");
}

namespace {

// The noun with its adjective as Russian says them after `count`.
QString DisputedCells(std::size_t count) {
  const std::size_t lastTwo = count % 100;
  const std::size_t last = count % 10;
  if (last == 1 && lastTwo != 11) return QStringLiteral("спорная клетка");
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QStringLiteral("спорные клетки");
  return QStringLiteral("спорных клеток");
}

}  // namespace

QString VerdictText(const SolveReport& report, std::chrono::seconds budget) {
  switch (report.verdict) {
    case Verdict::LINE:
      return QStringLiteral("Решается логикой, ответ единственный");
    case Verdict::BRANCH:
      return QStringLiteral("Ответ единственный, но нужны догадки");
    case Verdict::MULT:
      return QStringLiteral("Несколько решений: %1 %2")
          .arg(report.differing.size())
          .arg(DisputedCells(report.differing.size()));
    case Verdict::NONE:
      return QStringLiteral("Решений нет");
    case Verdict::UNKNOWN:
      break;
  }
  return QStringLiteral("Не удалось проверить за %1 с").arg(budget.count());
}

QString VerdictHint(const SolveReport& report, std::chrono::seconds budget) {
  switch (report.verdict) {
    case Verdict::LINE:
      return QStringLiteral(
          "Кроссворд решается строка за строкой, без догадок,\n"
          "и ответ у него один: нарисованный.");
    case Verdict::BRANCH:
      return QStringLiteral(
          "Ответ один, но одной логикой строк и столбцов до него\n"
          "не дойти: где-то придётся угадывать. Рамкой отмечены\n"
          "клетки, которые логика оставляет открытыми.");
    case Verdict::MULT:
      return QStringLiteral(
          "Эти числа подходят не только к нарисованному ответу.\n"
          "Рамкой отмечены клетки, в которых два ответа различаются.");
    case Verdict::NONE:
      return QStringLiteral("Числа кроссворда противоречат друг другу.");
    case Verdict::UNKNOWN:
      break;
  }
  return QStringLiteral(
             "Кроссворд слишком сложен, чтобы проверить его за %1 с:\n"
             "неизвестно, единственный ли у него ответ.")
      .arg(budget.count());
}

QString CheckLongerText(std::chrono::seconds budget, std::chrono::seconds longer) {
  return QStringLiteral("Не удалось за %1 с. <a href=\"longer\">Проверить за %2 с</a>")
      .arg(budget.count())
      .arg(longer.count());
}

const std::vector<CellPosition>& CellsToMark(const SolveReport& report) {
  static const std::vector<CellPosition> none;
  if (report.verdict == Verdict::MULT) return report.differing;
  if (report.verdict == Verdict::BRANCH) return report.openAfterLineLogic;
  return none;
}

}  // namespace talvek
