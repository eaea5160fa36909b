#pragma once

#include <QString>
#include <chrono>

namespace talvek {

// What the puzzle page says while "Исправить" looks for a repair, and when it found none.
QString RepairingText();
QString RepairingHint();
QString RepairFailedText(std::chrono::seconds budget);
QString RepairFailedHint(std::chrono::seconds budget);

}  // namespace talvek
