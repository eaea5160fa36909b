#include "app/BackgroundSave.h"

#include "app/BackgroundJob.h"

namespace talvek {

TBackgroundSave::TBackgroundSave(QObject* parent) : QObject(parent), job_(new TBackgroundJob(this)) {
  connect(job_, &TBackgroundJob::Failed, this, [this](int, const QString& message) { emit Finished(message); });
}

void TBackgroundSave::Start(std::function<void()> save) {
  job_->Start([save = std::move(save)](const TBackgroundJob::Run&) { save(); },
              [this](int) { emit Finished(QString()); });
}

}  // namespace talvek
