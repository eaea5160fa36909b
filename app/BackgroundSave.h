#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace talvek {

class TBackgroundJob;

// A save in the background (TBackgroundJob), so that the window stays responsive while a large
// sheet is drawn and written. One at a time: the window disables Save until Finished.
class TBackgroundSave : public QObject {
  Q_OBJECT

 public:
  explicit TBackgroundSave(QObject* parent = nullptr);

  // Runs `save`, which must use nothing the window may change meanwhile. A save is never
  // cancelled: closing the window waits for it, and it ends as it would have.
  void Start(std::function<void()> save);

 signals:
  // On this object's thread: what stopped the save, empty when it saved.
  void Finished(const QString& failure);

 private:
  TBackgroundJob* job_;
};

}  // namespace talvek
