#pragma once

#include <QFileDialog>

class QLabel;

namespace talvek {

// The picture-open dialog: Qt's own file dialog with a pane that previews the
// highlighted picture and names its size.
class TOpenPictureDialog : public QFileDialog {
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
