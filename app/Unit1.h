#pragma once

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/CellEdits.h"
#include "app/PicturePreview.h"
#include "bands/WhiteLevel.h"
#include "formats/SheetVerdict.h"
#include "nonogram/PuzzleSolver.h"
#include "puzzle/ConvertPicture.h"

namespace Ui {
class TForm1;
}

class QComboBox;

namespace talvek {

class TBackgroundSave;
class TCellsPreview;
class TCoefficientLine;
class TCoefficientScan;
class TFileDialog;
class TOpenPictureDialog;
class TPuzzleCheck;
class TPuzzleRepairJob;
class TVerdictLabel;
struct RepairReport;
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
  // The paper of a PDF, below the file type in SaveDialog1.
  QComboBox* PaperCombo1;
  // Checks the puzzle in view while the window goes on.
  TPuzzleCheck* PuzzleCheck1;
  // Says how the check goes, and offers a longer one after UNKNOWN.
  TVerdictLabel* VerdictLabel1;
  // Repairs it, on "Исправить", while the window goes on.
  TPuzzleRepairJob* PuzzleRepair1;
  // Writes the formats beside .jcp while the window goes on: a large sheet takes seconds.
  TBackgroundSave* SaveInBackground1;
  // On the picture page: which coefficients give one answer by logic alone, and the line that
  // names them; the cells the conversion will give, for the preview.
  TCoefficientScan* CoefficientScan1;
  TCoefficientLine* CoefficientLine1;
  TCellsPreview* CellsPreview1;

  void FormCreate();
  void NextClick();
  void BackClick();
  void ShowPage(int step);
  void Button1Click();
  void SpinEdit1Change();
  void SpinEdit2Change();
  void SpinEdit3Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void Button2Click();
  void Button3Click();
  void BitBtn1Click();
  // The maker's edits on the puzzle page: a press flips a cell, a drag gives the cells it passes
  // the state the first one took; Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z.
  void StringGrid1CellPress(int col, int row);
  void StringGrid1CellDrag(int col, int row);
  void UndoEdit();
  void RedoEdit();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHandlers();
  // The level SpinEdit2 chooses for `file`; "auto" is worked out once per picture, in `automatic`.
  WhiteLevel LevelFor(const std::filesystem::path& file, std::optional<WhiteLevel>& automatic) const;
  // The rule the picture page's controls choose for `file`.
  CellRule RuleFor(const std::filesystem::path& file);
  void ShowPreview(const PicturePreview& preview);
  // What the picture page works out ahead of Next for its picture, coefficient and rule: the
  // coefficients that give one answer, and the cells when the preview shows them.
  void LookAhead();
  void StopLookingAhead();
  void ShowCells(int k, const Solution& cells);
  void StartCheck();
  void StartCheck(std::chrono::seconds budget);
  void StopCheck();
  void ShowVerdict(int check, const SolveReport& report);
  // A check or a repair that threw: its message, if the page still waits for it.
  void CheckFailed(int check, const QString& message);
  void StopRepair();
  void ShowRepair(int repair, const RepairReport& report);
  void RepairFailed(int repair, const QString& message);
  // Sets the cell as part of the current edit and shows it; then, if it changed, checks again.
  void EditCell(CellPosition cell, bool filled);
  // Shows the cells an undo or redo changed and checks the puzzle again.
  void ShowChangedCells(const std::vector<CellPosition>& cells);
  void CheckAfterEdit();
  void SaveFinished(const QString& failure);

  // The picture's real size in pixels, which the preview in Image2 shows scaled.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  // The picture as Image2 shows it, under the cells when they are shown.
  QImage previewImage_;
  bool centred_ = false;
  // The level "auto" gave the picture on page 2, once asked for.
  std::optional<WhiteLevel> autoLevel_;
  // The check whose verdict the puzzle page waits for; 0 for none.
  int shownCheck_ = 0;
  // The verdict of the puzzle in view once its check is in, UNKNOWN until then; a PDF's header
  // says it.
  SheetVerdict verdict_;  // the check's, for a PDF's header
  // The repair the puzzle page waits for; 0 for none.
  int shownRepair_ = 0;
  // What flipping each cell of the puzzle in view costs, from its conversion.
  std::vector<float> costs_;
  TCellEdits edits_;
  // The state a drag gives the cells it passes: the one its first cell took.
  bool paintFilled_ = false;
};

}  // namespace talvek
