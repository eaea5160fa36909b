#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

namespace talvek {

class TFileDialog;
class TOpenPictureDialog;
class TPuzzleCheck;
struct SolveReport;

// The wizard's step: 1 welcome, 2 picture, 3 puzzle, 4 drawing by hand (no page of its own).
extern int WizardStep;

// The wizard window.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, named as in Unit1.ui; whoever reaches them includes "ui_Unit1.h".
  const std::unique_ptr<Ui::TForm1> ui;
  TOpenPictureDialog* OpenPictureDialog1;
  TFileDialog* SaveDialog1;
  // Checks the puzzle in view while the window goes on.
  TPuzzleCheck* PuzzleCheck1;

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
  void StartCheck();
  void StopCheck();
  void ShowVerdict(int check, const SolveReport& report);

  // The picture's real size in pixels, which the preview in Image2 shows scaled.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool centred_ = false;
  // The check whose verdict the puzzle page waits for; 0 for none.
  int shownCheck_ = 0;
};

}  // namespace talvek
