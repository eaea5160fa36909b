#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <thread>

namespace talvek {

// A save on a thread of its own, so that the window stays responsive while a large sheet is
// drawn and written. One at a time: the window disables Save until Finished.
class TBackgroundSave : public QObject {
  Q_OBJECT

 public:
  explicit TBackgroundSave(QObject* parent = nullptr) : QObject(parent) {}
  // Waits for a save still running: it ends as it would have.
  ~TBackgroundSave() override;
  TBackgroundSave(const TBackgroundSave&) = delete;
  TBackgroundSave& operator=(const TBackgroundSave&) = delete;

  // Runs `save`, which must use nothing the window may change meanwhile.
  void Start(std::function<void()> save);

 signals:
  // On this object's thread: the message of the error the save threw, empty when it saved.
  void Finished(const QString& failure);

 private:
  std::thread worker_;
};

}  // namespace talvek
