#include "app/BackgroundSave.h"

#include <exception>

namespace talvek {

TBackgroundSave::~TBackgroundSave() {
  if (worker_.joinable()) worker_.join();
}

void TBackgroundSave::Start(std::function<void()> save) {
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, save = std::move(save)] {
    QString failure;
    try {
      save();
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    // Dropped by Qt when this object is gone first, after the destructor's join.
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
          worker_.join();
          emit Finished(failure);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace talvek
