#include "app/VerdictLabel.h"

#include <QLabel>

#include "app/VerdictDisplay.h"
#include "nonogram/PuzzleSolver.h"

namespace talvek {

TVerdictLabel::TVerdictLabel(QLabel* label, std::chrono::seconds longer, QObject* parent)
    : QObject(parent), label_(label), longer_(longer) {
  ticks_.setInterval(std::chrono::milliseconds(250));  // the seconds turn over within a quarter of one
  connect(&ticks_, &QTimer::timeout, this, &TVerdictLabel::ShowSeconds);
  connect(label_, &QLabel::linkActivated, this, [this](const QString& link) {
    if (link == QLatin1String("repair"))
      emit LongerRepairAsked();
    else
      emit LongerAsked();
  });
}

void TVerdictLabel::ShowChecking(std::chrono::seconds budget) {
  budget_ = budget;
  ShowRunning(
      [](std::chrono::seconds seconds) { return seconds.count() >= 1 ? CheckingText(seconds) : CheckingText(); },
      CheckingHint());
  label_->show();
}

void TVerdictLabel::ShowRunning(std::function<QString(std::chrono::seconds)> text, const QString& hint) {
  running_ = std::move(text);
  elapsed_.start();
  ticks_.start();
  ShowSeconds();
  label_->setToolTip(hint);
}

void TVerdictLabel::ShowSeconds() {
  SetPlainText(
      running_(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(elapsed_.elapsed()))));
}

void TVerdictLabel::ShowRichText(const QString& text, const QString& hint) {
  ticks_.stop();
  label_->setTextFormat(Qt::RichText);
  label_->setText(text);
  label_->setToolTip(hint);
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
