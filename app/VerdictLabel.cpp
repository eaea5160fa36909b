#include "app/VerdictLabel.h"

#include <QLabel>

#include "app/VerdictDisplay.h"
#include "nonogram/PuzzleSolver.h"

namespace talvek {

TVerdictLabel::TVerdictLabel(QLabel* label, std::chrono::seconds longer, QObject* parent)
    : QObject(parent), label_(label), longer_(longer) {
  ticks_.setInterval(std::chrono::milliseconds(250));  // the seconds turn over within a quarter of one
  connect(&ticks_, &QTimer::timeout, this, &TVerdictLabel::ShowSeconds);
  connect(label_, &QLabel::linkActivated, this, &TVerdictLabel::LongerAsked);
}

void TVerdictLabel::ShowChecking(std::chrono::seconds budget) {
  budget_ = budget;
  elapsed_.start();
  ticks_.start();
  SetPlainText(CheckingText());
  label_->setToolTip(CheckingHint());
  label_->show();
}

void TVerdictLabel::ShowSeconds() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(elapsed_.elapsed()));
  if (seconds.count() >= 1) SetPlainText(CheckingText(seconds));
}

void TVerdictLabel::ShowVerdict(const SolveReport& report) {
  ticks_.stop();
  label_->setToolTip(VerdictHint(report, budget_));
  if (report.verdict == Verdict::UNKNOWN && budget_ < longer_) {
    label_->setTextFormat(Qt::RichText);
    label_->setText(CheckLongerText(budget_, longer_));
  } else {
    SetPlainText(VerdictText(report, budget_));
  }
}

void TVerdictLabel::Stop() {
  ticks_.stop();
  label_->hide();
}

void TVerdictLabel::ShowText(const QString& text, const QString& hint) {
  ticks_.stop();
  SetPlainText(text);
  label_->setToolTip(hint);
}

void TVerdictLabel::SetPlainText(const QString& text) {
  label_->setTextFormat(Qt::PlainText);
  label_->setText(text);
}

}  // namespace talvek
