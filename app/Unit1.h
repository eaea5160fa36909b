#pragma once

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CellEdits.h"
#include "app/KeepAreas.h"
#include "app/PicturePreview.h"
#include "bands/WhiteLevel.h"
#include "formats/PuzzleFormat.h"
#include "formats/SheetVerdict.h"
#include "nonogram/PuzzleSolver.h"
#include "puzzle/ConvertPicture.h"

namespace Ui {
class TForm1;
}

class QComboBox;

namespace talvek {

class TBackgroundJob;
class TBackgroundSave;
class TCellsPreview;
class TCoefficientLine;
class TCoefficientScan;
class TFileDialog;
class TFileDrop;
class TSaveProposal;
class TOpenPictureDialog;
class TPuzzleCheck;
class TPuzzleRepairJob;
class TVerdictLabel;
struct RepairProgress;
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
  // Proposes the name of the puzzle's file, or of its picture, in SaveDialog1.
  TSaveProposal* SaveProposal1;
  // A file dropped on the window opens as the command line's would.
  TFileDrop* FileDrop1;
  // Reads an opened puzzle, and solves clues without a goal, while the window goes on.
  TBackgroundJob* PuzzleOpening1;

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

  // Opens a puzzle (.jcp, .non, .xml) on the puzzle page, or a picture on the picture page, from
  // the command line or a drop. A file that cannot be read leaves the page in view as it was,
  // with a message box naming the reason.
  void OpenFile(const std::filesystem::path& file);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectHandlers();
  // The level SpinEdit2 chooses for `file`; "auto" is worked out once per picture, in `automatic`.
  WhiteLevel LevelFor(const std::filesystem::path& file, std::optional<WhiteLevel>& automatic) const;
  // The rule the picture page's controls choose for `file`.
  CellRule RuleFor(const std::filesystem::path& file);
  void ShowPreview(const PicturePreview& preview);
  // Chooses the picture on page 2, as the picture dialog does; from another page, it goes there first.
  void ChoosePicture(const QString& file);
  // OpenFile's work, which throws what it cannot read.
  void Open(const std::filesystem::path& file);
  void OpenPuzzle(const std::filesystem::path& file);
  void ShowOpenedPuzzle(int opening, const std::filesystem::path& file, const Nonogram& puzzle);
  void OpeningFailed(int opening, const QString& message);
  void EndOpening();
  // Page 3 with the puzzle PuzzleGrid holds, as it was made or opened.
  void ShowPuzzlePage();
  // The window's caption, naming the puzzle's file while page 3 shows one.
  void ShowTitle();
  // True when the puzzle in view may give way: no edit is unsaved, or the maker saved or dropped them.
  bool MayLeavePuzzle();
  // Asks for a name and saves the puzzle; false when the dialog was cancelled. A save in the
  // background ends later, in SaveFinished.
  bool SavePuzzle(bool inBackground);
  void PuzzleSaved(const std::filesystem::path& file, PuzzleFormat format, int version);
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
  void StartRepair(std::chrono::seconds budget);
  void ShowRepairProgress(int repair, const RepairProgress& progress);
  // Shift+drag and Shift+click on the view: the areas the repair leaves alone.
  void StringGrid1KeepArea(QRect cells);
  void StringGrid1KeepClick(int col, int row);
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
  // The cells it leaves open so far, -1 before it says; the verdict it started from, in words.
  int repairOpenCells_ = -1;
  QString verdictBeforeRepair_;
  // What the label says after a repair until the next check: its count of cells.
  QString repairedText_;
  std::chrono::seconds lastRepairBudget_{0};
  // The opened puzzle the window waits for; 0 for none.
  int shownOpening_ = 0;
  // What flipping each cell of the puzzle in view costs, from its conversion.
  std::vector<float> costs_;
  TCellEdits edits_;
  TKeepAreas keepAreas_;
  // The puzzle's title as saved: its picture's name, or the opened file's title.
  std::string puzzleTitle_;
  // The file the puzzle in view was opened from or saved to last, in a format that opens again;
  // the picture it was made from, if none.
  std::filesystem::path puzzleFile_;
  std::filesystem::path puzzlePicture_;
  // The save running in the background: where, in which format, and the grid's version it writes.
  std::filesystem::path savingFile_;
  PuzzleFormat savingFormat_ = PuzzleFormat::Jcp;
  int savingVersion_ = 0;
  // The window's caption as the layout gives it.
  QString caption_;
  // The state a drag gives the cells it passes: the one its first cell took.
  bool paintFilled_ = false;
};

}  // namespace talvek
