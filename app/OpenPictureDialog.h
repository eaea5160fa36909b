#pragma once

#include "app/FileDialog.h"

class QLabel;

namespace talvek {

// The picture-open dialog, with a pane that previews the highlighted picture, or a puzzle's
// answer, and names its size.
class TOpenPictureDialog : public TFileDialog {
  Q_OBJECT

 public:
  explicit TOpenPictureDialog(QWidget* parent = nullptr);

  QLabel* PreviewImage() const { return image_; }
  QLabel* PreviewCaption() const { return caption_; }

 private:
  void ShowPreview(const QString& file);

  QLabel* caption_;
  QLabel* image_;
};

}  // namespace talvek
