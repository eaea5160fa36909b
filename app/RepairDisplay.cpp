#include "app/RepairDisplay.h"

namespace talvek {

QString RepairingText() { return QStringLiteral("Исправление…"); }

QString RepairingText(int openCells, std::chrono::seconds elapsed) {
  return QStringLiteral("Исправление… открыто %1, %2 с").arg(openCells).arg(elapsed.count());
}

QString RepairingHint() {
  return QStringLiteral(
      "Ищутся клетки, после замены которых кроссворд\n"
      "решается логикой; «открыто» — сколько клеток логика\n"
      "пока не решает. «<< Назад» прерывает поиск.");
}

QString RepairedText(int filled, int emptied) {
  return QStringLiteral("Исправлено: +%1 −%2, решается логикой").arg(filled).arg(emptied);
}

QString RepairedHint() {
  return QStringLiteral(
      "Закрашено (+) и стёрто (−) клеток: теперь кроссворд\n"
      "решается логикой, ответ единственный. Ctrl+Z отменяет.");
}

QString RepairFailedText(int openCells, std::chrono::seconds longer) {
  return QStringLiteral("Не исправлено, открыто %1. <a href=\"repair\">Исправлять %2 с</a>")
      .arg(openCells)
      .arg(longer.count());
}

QString RepairFailedHint(std::chrono::seconds budget, const QString& verdict) {
  return QStringLiteral(
             "За %1 с не нашлось клеток, после замены которых\n"
             "кроссворд решается логикой; «открыто» — сколько клеток\n"
             "логика не решила в лучшем из найденных вариантов.\n"
             "Кроссворд остался прежним: %2.\n"
             "Клетки можно менять и самому, щелчком мыши.")
      .arg(budget.count())
      .arg(verdict);
}

}  // namespace talvek
