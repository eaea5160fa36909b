#include "app/CoefficientLine.h"

#include <QLabel>
#include <algorithm>
#include <cstdlib>

#include "app/CoefficientScan.h"

namespace talvek {

namespace {

QString Link(int k) { return QStringLiteral("<a href=\"%1\">%1</a>").arg(k); }

}  // namespace

QString GoodCoefficientsText(const std::vector<int>& good, bool more) {
  QString text = QStringLiteral("Одно решение логикой: ");
  if (good.empty()) return text + (more ? QStringLiteral("…") : QStringLiteral("нет"));
  for (std::size_t first = 0; first < good.size();) {
    std::size_t last = first;
    while (last + 1 < good.size() && good[last + 1] == good[last] + 1) ++last;
    if (first > 0) text += QStringLiteral(", ");
    text += Link(good[first]);
    if (last > first) text += QStringLiteral("–") + Link(good[last]);
    first = last + 1;
  }
  return more ? text + QStringLiteral("…") : text;
}

TCoefficientLine::TCoefficientLine(QLabel* label, const TCoefficientScan* scan, QObject* parent)
    : QObject(parent), label_(label), scan_(scan) {
  label_->setTextFormat(Qt::RichText);
  label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(label_, &QLabel::linkActivated, this, [this](const QString& link) { emit Chosen(link.toInt()); });
  connect(scan_, &TCoefficientScan::Changed, this, &TCoefficientLine::Show);
}

void TCoefficientLine::SetChosen(int chosen) {
  chosen_ = chosen;
  Show();
}

void TCoefficientLine::Show() {
  std::vector<int> good = scan_->Good();
  bool more = scan_->Busy();
  label_->setText(GoodCoefficientsText(good, more));
  // The farthest from the chosen one give way first.
  while (!good.empty() && label_->heightForWidth(label_->width()) > label_->height()) {
    const auto farthest = std::max_element(good.begin(), good.end(), [this](int a, int b) {
      return std::abs(a - chosen_) < std::abs(b - chosen_) || (std::abs(a - chosen_) == std::abs(b - chosen_) && a < b);
    });
    good.erase(farthest);
    more = true;
    label_->setText(GoodCoefficientsText(good, more));
  }
}

}  // namespace talvek
