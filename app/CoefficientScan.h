#pragma once

#include <QObject>
#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

#include "puzzle/ConvertPicture.h"

namespace talvek {

class TBackgroundJob;

// Finds, in the background, which coefficients around the chosen one give a puzzle with one
// answer that line logic alone reaches: the nearest first, each checked as the puzzle page checks
// its puzzle. What it has found grows as the verdicts come in.
class TCoefficientScan : public QObject {
  Q_OBJECT

 public:
  TCoefficientScan(std::chrono::seconds budget, QObject* parent);

  // Looks around `chosen` in the picture of `width` x `height` pixels, by `rule`. The verdicts
  // already known for the same picture and rule are kept; another picture or rule starts afresh.
  void Start(const std::filesystem::path& picture, const CellRule& rule, int chosen, int width, int height);
  // Stops looking; what is known stays.
  void Cancel();

  // The coefficients found good so far, smallest first.
  std::vector<int> Good() const;
  // Whether verdicts are still to come.
  bool Busy() const { return busy_; }
  // Whether the verdict for `k` is in.
  bool Checked(int k) const { return known_.contains(k); }

 signals:
  // A verdict came in, or the scan ended.
  void Changed();

 private:
  void Ended(int scan);

  const std::chrono::seconds budget_;
  TBackgroundJob* job_;
  std::filesystem::path picture_;
  CellRule rule_;
  std::map<int, bool> known_;  // coefficient: line logic alone reaches one answer
  int shownScan_ = 0;
  bool busy_ = false;
};

}  // namespace talvek
