#include "app/VerdictDisplay.h"

#include <algorithm>

#include "nonogram/Difficulty.h"
#include "text/RussianPlural.h"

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
  return RussianPlural<QString>(count, QStringLiteral("спорная клетка"), QStringLiteral("спорные клетки"),
                                QStringLiteral("спорных клеток"));
}

// "3 из 10".
QString LevelFigure(const SolveReport& report) {
  return QStringLiteral("%1 из %2").arg(report.level).arg(kHardestLevel);
}

QString Level(const SolveReport& report) { return QStringLiteral("сложность ") + LevelFigure(report); }

// The verdict in short, after the word that a grid is nearly all of one colour: the label has
// room for no more.
QString ShortVerdictText(const SolveReport& report) {
  switch (report.verdict) {
    case Verdict::LINE:
      return QStringLiteral("Логикой, ") + LevelFigure(report);
    case Verdict::BRANCH:
      return QStringLiteral("Догадки, ") + LevelFigure(report);
    case Verdict::MULT:
      return QStringLiteral("Несколько решений");
    default:
      break;
  }
  return QStringLiteral("Решений нет");
}

// A share of the cells in whole percent, never rounded up to all or down to none.
int Percent(std::size_t part, std::size_t whole) { return part == whole ? 100 : std::min(99, int(part * 100 / whole)); }

}  // namespace

std::optional<QString> OneColourText(const SolveReport& report) {
  if (report.answers.empty() || report.answers.front().cells.empty()) return std::nullopt;
  const std::vector<std::uint8_t>& cells = report.answers.front().cells;
  const std::size_t filled = std::size_t(std::count(cells.begin(), cells.end(), std::uint8_t(1)));
  const std::size_t empty = cells.size() - filled;
  // One colour on 95 % of the cells or more.
  if (filled * 100 >= cells.size() * kOneColourPercent)
    return filled == cells.size() ? QStringLiteral("Всё закрашено")
                                  : QStringLiteral("Закрашено %1 %").arg(Percent(filled, cells.size()));
  if (empty * 100 >= cells.size() * kOneColourPercent)
    return empty == cells.size() ? QStringLiteral("Всё пусто")
                                 : QStringLiteral("Пусто %1 %").arg(Percent(empty, cells.size()));
  return std::nullopt;
}

QString VerdictText(const SolveReport& report, std::chrono::seconds budget) {
  if (const std::optional<QString> oneColour = OneColourText(report))
    return *oneColour + QStringLiteral(": см. «Белый от», закраску. ") + ShortVerdictText(report);
  switch (report.verdict) {
    case Verdict::LINE:
      return QStringLiteral("Одно решение, логикой, ") + Level(report);
    case Verdict::BRANCH:
      return QStringLiteral("Одно решение, с догадками, ") + Level(report);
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
  if (OneColourText(report))
    return VerdictMeaning(report, budget) + QStringLiteral(
                                                "\n\nПочти все клетки одного цвета. Если закрашено почти всё,\n"
                                                "уменьшите «Белый от» или поднимите закраску на странице\n"
                                                "рисунка; если почти всё пусто — наоборот.");
  return VerdictMeaning(report, budget);
}

QString VerdictMeaning(const SolveReport& report, std::chrono::seconds budget) {
  switch (report.verdict) {
    case Verdict::LINE:
      return QStringLiteral(
                 "Кроссворд решается строка за строкой, без догадок,\n"
                 "и ответ у него один: нарисованный.\n") +
             LevelHint();
    case Verdict::BRANCH:
      return QStringLiteral(
                 "Ответ один, но одной логикой строк и столбцов до него\n"
                 "не дойти: где-то придётся угадывать. Рамкой отмечены\n"
                 "клетки, которые логика оставляет открытыми.\n") +
             LevelHint();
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

QString LevelHint() {
  return QStringLiteral(
      "Сложность для решения вручную, от 1 до 10: 1 — хватает\n"
      "наложения блоков в каждой строке, 2–6 — логика строк,\n"
      "тем выше, чем больше проходов по строкам она требует,\n"
      "7–8 — пробы отдельных клеток, 9–10 — перебор.");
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
