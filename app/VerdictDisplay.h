#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "nonogram/PuzzleSolver.h"

namespace talvek {

// What the puzzle page says while the check runs, and about its verdict when it is in.
QString CheckingText();
// The same once a check has run for a second or more.
QString CheckingText(std::chrono::seconds elapsed);
QString CheckingHint();
// `budget` is the check's, named by an UNKNOWN verdict. LINE and BRANCH give the difficulty; a
// grid nearly all of one colour is said first, with the controls that change it.
QString VerdictText(const SolveReport& report, std::chrono::seconds budget);
QString VerdictHint(const SolveReport& report, std::chrono::seconds budget);
// The hint without the advice for a grid of one colour.
QString VerdictMeaning(const SolveReport& report, std::chrono::seconds budget);
// What the difficulty's figures mean.
QString LevelHint();

// The share of one colour from which a grid counts as nearly all of it.
inline constexpr std::size_t kOneColourPercent = 95;
// "Всё закрашено", "Закрашено 97 %", "Всё пусто", "Пусто 96 %" for the grid the report checked
// (its first answer) when one colour covers kOneColourPercent of its cells; none otherwise.
std::optional<QString> OneColourText(const SolveReport& report);
// UNKNOWN after `budget`, as rich text with a link that offers a check of `longer`.
QString CheckLongerText(std::chrono::seconds budget, std::chrono::seconds longer);

// The cells the view marks: where the two answers differ (MULT), or what line logic leaves
// open (BRANCH); none otherwise.
const std::vector<CellPosition>& CellsToMark(const SolveReport& report);

}  // namespace talvek
