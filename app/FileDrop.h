#pragma once

#include <QObject>
#include <filesystem>

class QWidget;

namespace talvek {

// Takes one local file dropped on `window`, whatever its kind: the window decides what to do with it.
class TFileDrop : public QObject {
  Q_OBJECT

 public:
  explicit TFileDrop(QWidget* window);

 signals:
  void Dropped(const std::filesystem::path& file);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace talvek
