#pragma once

#include <QFileDialog>

class QLineEdit;

namespace talvek {

// Qt's own (non-native) file dialog as the window uses it: the name's completion list
// closes with the dialog, the name is selected when the dialog opens again, and the
// detail columns fit their texts, with sizes and dates in the window's language.
class TFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit TFileDialog(QWidget* parent, AcceptMode mode);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* nameEdit_;
};

}  // namespace talvek
