#pragma once

#include <QString>
#include <chrono>

namespace talvek {

// What the puzzle page says while "Исправить" looks for a repair, and when it found none.
QString RepairingText();
// With the cells line logic leaves open after the flips so far, once the repair has told them.
QString RepairingText(int openCells, std::chrono::seconds elapsed);
QString RepairingHint();
// The cells a repair filled and emptied.
QString RepairedText(int filled, int emptied);
QString RepairedHint();
// No repair within `budget`: the fewest cells left open, as rich text with a link ("repair")
// that offers a repair of `longer`; the hint keeps the verdict the repair started from.
QString RepairFailedText(int openCells, std::chrono::seconds longer);
QString RepairFailedHint(std::chrono::seconds budget, const QString& verdict);

}  // namespace talvek
