#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "bands/WhiteLevel.h"

namespace Ui {
class TForm1;
}

namespace talvek {

class TBackgroundSave;
class TFileDialog;
class TOpenPictureDialog;
class TPuzzleCheck;
struct PicturePreview;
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
  // Writes the formats beside .jcp while the window goes on: a large sheet takes seconds.
  TBackgroundSave* SaveInBackground1;

  void FormCreate();
  void NextClick();
  void BackClick();
  void ShowPage(int step);
  void Button1Click();
  void SpinEdit1Change();
  void SpinEdit2Change();
  void Button2Click();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHandlers();
  // The level SpinEdit2 chooses for `file`; "auto" is worked out once per picture, in `automatic`.
  WhiteLevel LevelFor(const std::filesystem::path& file, std::optional<WhiteLevel>& automatic) const;
  void ShowPreview(const PicturePreview& preview);
  void StartCheck();
  void StopCheck();
  void ShowVerdict(int check, const SolveReport& report);
  void SaveFinished(const QString& failure);

  // The picture's real size in pixels, which the preview in Image2 shows scaled.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool centred_ = false;
  // The level "auto" gave the picture on page 2, once asked for.
  std::optional<WhiteLevel> autoLevel_;
  // The check whose verdict the puzzle page waits for; 0 for none.
  int shownCheck_ = 0;
};

}  // namespace talvek
