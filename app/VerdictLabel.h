#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QLabel;

namespace talvek {

struct SolveReport;

// The puzzle page's verdict label through a check: the seconds of a check that takes longer than
// one, then the verdict, and after UNKNOWN a link that asks for a longer check.
class TVerdictLabel : public QObject {
  Q_OBJECT

 public:
  TVerdictLabel(QLabel* label, std::chrono::seconds longer, QObject* parent);

  // A check of `budget` has started.
  void ShowChecking(std::chrono::seconds budget);
  // The check's verdict is in.
  void ShowVerdict(const SolveReport& report);
  // The check was cancelled and the label hidden.
  void Stop();
  // Another job's news in the label's place (the repair's), as plain text.
  void ShowText(const QString& text, const QString& hint);
  // The same while the job runs: `text` of the seconds so far, again as they turn over, and at
  // once on Refresh, when the job has news.
  void ShowRunning(std::function<QString(std::chrono::seconds)> text, const QString& hint);
  void Refresh() { ShowSeconds(); }
  // The same as rich text, whose link "repair" asks for a longer repair.
  void ShowRichText(const QString& text, const QString& hint);

 signals:
  // The link after UNKNOWN: check again with the longer budget.
  void LongerAsked();
  // The link after a repair that found none: repair again for longer.
  void LongerRepairAsked();

 private:
  void ShowSeconds();
  void SetPlainText(const QString& text);

  QLabel* label_;
  const std::chrono::seconds longer_;
  std::chrono::seconds budget_{0};
  // What the label says as the seconds turn over.
  std::function<QString(std::chrono::seconds)> running_;
  QTimer ticks_;
  QElapsedTimer elapsed_;
};

}  // namespace talvek
