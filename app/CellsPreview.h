#pragma once

#include <QImage>
#include <QObject>
#include <filesystem>

#include "nonogram/Nonogram.h"
#include "puzzle/ConvertPicture.h"

namespace talvek {

class TBackgroundJob;

// The cells of k x k pixels drawn over a preview of a picture of `pictureWidth` x `pictureHeight`
// pixels, scaled as the preview is: filled cells blue, empty ones white, the lines between them
// grey where cells are large enough to tell apart; the pixels beyond the last whole block stay
// as the preview shows them.
QImage CellsOverPreview(const QImage& preview, int pictureWidth, int pictureHeight, int k, const Solution& cells);

// Works out the cells a conversion would give, in the background, for the picture page's
// preview: the newest request cancels the one before.
class TCellsPreview : public QObject {
  Q_OBJECT

 public:
  explicit TCellsPreview(QObject* parent);

  // The cells of `picture` at `k` by `rule`, whole (not trimmed: the preview shows them in place).
  void Start(const std::filesystem::path& picture, int k, const CellRule& rule);
  void Cancel();

 signals:
  // The cells of the latest request, at its coefficient.
  void Ready(int k, const talvek::Solution& cells);

 private:
  TBackgroundJob* job_;
  int shown_ = 0;
};

}  // namespace talvek
