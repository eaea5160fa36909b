#include "app/RepairDisplay.h"

namespace talvek {

QString RepairingText() { return QStringLiteral("Исправление…"); }

QString RepairingHint() {
  return QStringLiteral(
      "Ищутся клетки, после замены которых кроссворд\n"
      "решается логикой. «<< Назад» прерывает поиск.");
}

QString RepairFailedText(std::chrono::seconds budget) {
  return QStringLiteral("Не удалось исправить за %1 с").arg(budget.count());
}

QString RepairFailedHint(std::chrono::seconds budget) {
  return QStringLiteral(
             "За %1 с не нашлось клеток, после замены которых\n"
             "кроссворд решается логикой. Клетки можно менять\n"
             "и самому, щелчком мыши.")
      .arg(budget.count());
}

}  // namespace talvek
