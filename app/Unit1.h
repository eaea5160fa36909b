#pragma once

#include <QFileDialog>
#include <QWidget>

#include "ui_Unit1.h"

namespace talvek {

class TOpenPictureDialog;

// The wizard's step: 1 welcome, 2 picture, 3 puzzle, 4 drawing by hand (no page of its own).
extern int WizardStep;

// The wizard window. The controls are the members generated from Unit1.ui.
class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The label of the predicted size; the window's own size stays QWidget::size().
  using Ui::TForm1::size;

  TOpenPictureDialog* OpenPictureDialog1;
  QFileDialog* SaveDialog1;

  void FormCreate();
  void NextClick();
  void BackClick();
  void ShowPage(int step);
  void Button1Click();
  void SpinEdit1Change();
  void Button2Click();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHandlers();

  // The picture's real size in pixels, which the preview in Image2 shows scaled.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool centred_ = false;
};

}  // namespace talvek
