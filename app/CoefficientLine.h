#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QLabel;

namespace talvek {

class TCoefficientScan;

// "Одно решение логикой: 5, 7, 11–12", each number a link, with "…" while more may come and
// "нет" when none was found.
QString GoodCoefficientsText(const std::vector<int>& good, bool more);

// The picture page's line of the coefficients that give one answer by logic alone, as the scan
// finds them; a click on a number chooses it.
class TCoefficientLine : public QObject {
  Q_OBJECT

 public:
  TCoefficientLine(QLabel* label, const TCoefficientScan* scan, QObject* parent);

  // The scan looks around `chosen`: where the line is too short for all it found, the nearest stay.
  void SetChosen(int chosen);

 signals:
  void Chosen(int coefficient);

 private:
  void Show();

  QLabel* label_;
  const TCoefficientScan* scan_;
  int chosen_ = 0;
};

}  // namespace talvek
