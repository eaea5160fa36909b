#include "app/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScreen>
#include <QShortcut>
#include <chrono>
#include <filesystem>

#include "app/BackgroundJob.h"
#include "app/BackgroundSave.h"
#include "app/CellGrid.h"
#include "app/CellPicture.h"
#include "app/CellsPreview.h"
#include "app/CoefficientLine.h"
#include "app/CoefficientScan.h"
#include "app/ErrorGuard.h"
#include "app/FileDialog.h"
#include "app/FileDrop.h"
#include "app/FileNames.h"
#include "app/HintStyle.h"
#include "app/Messages.h"
#include "app/OpenPictureDialog.h"
#include "app/PicturePreview.h"
#include "app/PuzzleCheck.h"
#include "app/PuzzleOpening.h"
#include "app/PuzzleRepairJob.h"
#include "app/RepairDisplay.h"
#include "app/SaveFormats.h"
#include "app/SaveProposal.h"
#include "app/SharedDialogSettings.h"
#include "app/UnsavedEditsQuestion.h"
#include "app/VerdictDisplay.h"
#include "app/VerdictLabel.h"
#include "app/WindowFont.h"
#include "formats/PuzzleFileIo.h"
#include "puzzle/AutoWhiteLevel.h"
#include "puzzle/ConvertPicture.h"
#include "puzzle/GridPuzzle.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleTitle.h"
#include "puzzle/SizePreviewText.h"
#include "ui_Unit1.h"

namespace talvek {

int WizardStep = 1;

namespace {

// How long a tooltip stays up, in milliseconds.
constexpr int HintHidePause = 4000;

// How long the check of a puzzle may take.
constexpr std::chrono::seconds CheckBudget{10};
// What the verdict label offers after a check ran out of its budget.
constexpr std::chrono::seconds LongerCheckBudget{60};
// How long "Исправить" may look for a repair: the maker asked for it and can stop it with Back.
constexpr std::chrono::seconds RepairBudget{30};
// What the verdict label offers after a repair found none.
constexpr std::chrono::seconds LongerRepairBudget{120};

// The busy cursor, for as long as it lives.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
  SubstituteWindowFont();
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(size());

  OpenPictureDialog1 = new TOpenPictureDialog(this);
  SaveDialog1 = new TFileDialog(this, QFileDialog::AcceptSave);
  SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
  SaveDialog1->setNameFilters(SaveFilters());
  SaveDialog1->setSizeGripEnabled(false);
  if (auto* types = SaveDialog1->findChild<QWidget*>(QStringLiteral("fileTypeCombo")))
    types->setToolTip(SaveTypeHint());
  if (auto* places = SaveDialog1->findChild<QWidget*>(QStringLiteral("sidebar"))) places->hide();
  PaperCombo1 = AddPaperChoice(*SaveDialog1);
  PuzzleCheck1 = new TPuzzleCheck(this);
  VerdictLabel1 = new TVerdictLabel(ui->verdict, LongerCheckBudget, this);
  PuzzleRepair1 = new TPuzzleRepairJob(this);
  SaveInBackground1 = new TBackgroundSave(this);
  CoefficientScan1 = new TCoefficientScan(CheckBudget, this);
  CoefficientLine1 = new TCoefficientLine(ui->goodCoefficients, CoefficientScan1, this);
  CellsPreview1 = new TCellsPreview(this);
  SaveProposal1 = new TSaveProposal(SaveDialog1);
  FileDrop1 = new TFileDrop(this);
  PuzzleOpening1 = new TBackgroundJob(this);
  caption_ = windowTitle();

  ConnectHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  // Destroyed here, while the settings they would change for every Qt program are kept.
  const KeepSharedDialogSettings keep;
  delete OpenPictureDialog1;
  delete SaveDialog1;
}

void TForm1::ConnectHandlers() {
  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(ui->Next, &QPushButton::clicked, this, guarded(&TForm1::NextClick));
  connect(ui->Back, &QPushButton::clicked, this, guarded(&TForm1::BackClick));
  connect(ui->Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click));
  connect(ui->Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click));
  connect(ui->BitBtn1, &QPushButton::clicked, this, guarded(&TForm1::BitBtn1Click));
  connect(ui->SpinEdit1, &TSpinEdit::changed, this, guarded(&TForm1::SpinEdit1Change));
  connect(ui->SpinEdit2, &QSpinBox::valueChanged, this, guarded(&TForm1::SpinEdit2Change));
  connect(ui->Button3, &QPushButton::clicked, this, guarded(&TForm1::Button3Click));
  connect(ui->SpinEdit3, &QSpinBox::valueChanged, this, guarded(&TForm1::SpinEdit3Change));
  connect(ui->CheckBox1, &QCheckBox::toggled, this, guarded(&TForm1::CheckBox1Click));
  connect(ui->CheckBox2, &QCheckBox::toggled, this, guarded(&TForm1::CheckBox2Click));
  connect(CoefficientLine1, &TCoefficientLine::Chosen, this,
          [this](int k) { RunGuarded(this, [&] { ui->SpinEdit1->setValue(k); }); });
  connect(CellsPreview1, &TCellsPreview::Ready, this,
          [this](int k, const Solution& cells) { RunGuarded(this, [&] { ShowCells(k, cells); }); });
  connect(PuzzleCheck1, &TPuzzleCheck::Finished, this,
          [this](int check, const SolveReport& report) { RunGuarded(this, [&] { ShowVerdict(check, report); }); });
  connect(VerdictLabel1, &TVerdictLabel::LongerAsked, this,
          [this] { RunGuarded(this, [&] { StartCheck(LongerCheckBudget); }); });
  connect(PuzzleCheck1, &TPuzzleCheck::Failed, this,
          [this](int check, const QString& message) { RunGuarded(this, [&] { CheckFailed(check, message); }); });
  connect(PuzzleRepair1, &TPuzzleRepairJob::Finished, this,
          [this](int repair, const RepairReport& report) { RunGuarded(this, [&] { ShowRepair(repair, report); }); });
  connect(PuzzleRepair1, &TPuzzleRepairJob::Failed, this,
          [this](int repair, const QString& message) { RunGuarded(this, [&] { RepairFailed(repair, message); }); });
  connect(ui->StringGrid1, &TCellGrid::CellPressed, this,
          [this](int col, int row) { RunGuarded(this, [&] { StringGrid1CellPress(col, row); }); });
  connect(ui->StringGrid1, &TCellGrid::CellDragged, this,
          [this](int col, int row) { RunGuarded(this, [&] { StringGrid1CellDrag(col, row); }); });
  const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::UndoEdit},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::RedoEdit},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::RedoEdit}};
  for (const auto& [key, handler] : keys)
    connect(new QShortcut(key, this), &QShortcut::activated, this, guarded(handler));
  connect(PuzzleOpening1, &TBackgroundJob::Failed, this,
          [this](int opening, const QString& message) { RunGuarded(this, [&] { OpeningFailed(opening, message); }); });
  connect(PuzzleRepair1, &TPuzzleRepairJob::Progressed, this, [this](int repair, const RepairProgress& progress) {
    RunGuarded(this, [&] { ShowRepairProgress(repair, progress); });
  });
  connect(VerdictLabel1, &TVerdictLabel::LongerRepairAsked, this,
          [this] { RunGuarded(this, [&] { StartRepair(LongerRepairBudget); }); });
  connect(ui->StringGrid1, &TCellGrid::KeepAreaMarked, this,
          [this](QRect cells) { RunGuarded(this, [&] { StringGrid1KeepArea(cells); }); });
  connect(ui->StringGrid1, &TCellGrid::KeepCellClicked, this,
          [this](int col, int row) { RunGuarded(this, [&] { StringGrid1KeepClick(col, row); }); });
  connect(FileDrop1, &TFileDrop::Dropped, this, [this](const std::filesystem::path& file) { OpenFile(file); });
  connect(SaveInBackground1, &TBackgroundSave::Finished, this,
          [this](const QString& failure) { RunGuarded(this, [&] { SaveFinished(failure); }); });
}

void TForm1::FormCreate() {
  // Created after the controls, so it is deleted after them.
  auto* hintStyle = new THintStyle;
  hintStyle->setParent(this);
  // The verdict's hint changes with the verdict; it wakes up like the others.
  ui->verdict->setToolTip(CheckingHint());
  for (QWidget* control : findChildren<QWidget*>()) {
    if (control->toolTip().isEmpty()) continue;
    control->setToolTipDuration(HintHidePause);
    control->setStyle(hintStyle);
  }
  WizardStep = 1;
}

void TForm1::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }
  QWidget::showEvent(event);
}

void TForm1::NextClick() {
  switch (WizardStep) {
    case 1:
      WizardStep = ui->RadioButton1->isChecked() ? 2 : 4;
      ShowPage(WizardStep);
      break;
    case 2:
      // A conversion that fails leaves the wizard on the picture page.
      ShowPage(3);
      WizardStep = 3;
      break;
    default:
      break;
  }
}

void TForm1::BackClick() {
  if (WizardStep == 3 && !MayLeavePuzzle()) return;
  switch (WizardStep) {
    case 2:
    case 4:
      WizardStep = 1;
      break;
    case 3:
      WizardStep = 2;
      break;
    default:
      break;
  }
  ShowPage(WizardStep);
}

void TForm1::ShowPage(int step) {
  switch (step) {
    case 1:
      StopCheck();
      StopRepair();
      StopLookingAhead();
      ui->list1->show();
      ui->list2->hide();
      ui->list3->hide();
      ui->Back->setEnabled(false);
      ui->Button2->hide();
      ui->Button3->hide();
      ui->CheckBox1->hide();
      ui->CheckBox2->hide();
      ShowTitle();
      break;
    case 2:
      StopCheck();
      StopRepair();
      ui->list1->hide();
      ui->list2->show();
      ui->list3->hide();
      ui->Back->setEnabled(true);
      ui->Next->setEnabled(true);
      ui->Button2->hide();
      ui->Button3->hide();
      ui->CheckBox1->setVisible(ui->SpinEdit1->isVisibleTo(ui->list2));
      ui->CheckBox2->setVisible(ui->SpinEdit1->isVisibleTo(ui->list2));
      LookAhead();
      ShowTitle();
      break;
    case 3: {
      const BusyCursor busy;
      const std::filesystem::path file = ToPath(ui->Label4->text());
      CellWhites whites;
      ConvertPicture(ui->SpinEdit1->value(), file, whites, RuleFor(file));
      // A fresh puzzle: the edits of the one before are gone with it.
      StopRepair();
      costs_ = FlipCosts(whites);
      puzzleTitle_ = TitleOfFile(file);
      puzzleFile_.clear();
      puzzlePicture_ = file;
      ShowPuzzlePage();
      break;
    }
    default:
      break;
  }
}

void TForm1::ShowPuzzlePage() {
  StopLookingAhead();
  ui->CheckBox1->hide();
  ui->CheckBox2->hide();
  edits_.Clear();
  keepAreas_.Clear();
  ui->list1->hide();
  ui->list2->hide();
  ui->Button2->show();
  ui->Button3->show();
  ui->StringGrid1->ShowCells(
      CellPicture(PuzzleGrid),
      ViewCellSize(PuzzleGrid.Cols, PuzzleGrid.Rows, ui->StringGrid1->width(), ui->StringGrid1->height()));
  ui->list3->show();
  ui->Next->setEnabled(false);
  ShowTitle();
  StartCheck();
}

void TForm1::ShowTitle() {
  const bool named = ui->list3->isVisibleTo(this) && !puzzleFile_.empty();
  setWindowTitle(named ? ToQString(puzzleFile_.filename()) + QStringLiteral(" — ") + caption_ : caption_);
}

void TForm1::OpenFile(const std::filesystem::path& file) {
  RunGuarded(this, [&] { Open(file); });
}

void TForm1::Open(const std::filesystem::path& file) {
  if (IsPuzzleFile(file))
    OpenPuzzle(file);
  else
    ChoosePicture(QDir::toNativeSeparators(ToQString(file)));
}

// Read, and clues without a goal solved, in the background: nothing changes until the grid is in,
// so that a file that fails changes nothing.
void TForm1::OpenPuzzle(const std::filesystem::path& file) {
  if (shownOpening_ == 0) QApplication::setOverrideCursor(Qt::BusyCursor);
  shownOpening_ = PuzzleOpening1->Start(
      [file](const TBackgroundJob::Run& run) {
        return ReadPuzzleToOpen(file, {.budget = CheckBudget, .cancel = run.CancelFlag()});
      },
      [this, file](int opening, const Nonogram& puzzle) {
        RunGuarded(this, [&] { ShowOpenedPuzzle(opening, file, puzzle); });
      });
}

void TForm1::OpeningFailed(int opening, const QString& message) {
  if (opening != shownOpening_) return;
  EndOpening();
  ShowErrorBox(this, message);
}

void TForm1::EndOpening() {
  shownOpening_ = 0;
  QApplication::restoreOverrideCursor();
}

void TForm1::ShowOpenedPuzzle(int opening, const std::filesystem::path& file, const Nonogram& puzzle) {
  // A late end of an opening that another file replaced.
  if (opening != shownOpening_) return;
  EndOpening();
  if (!MayLeavePuzzle()) return;
  StopRepair();
  SetGridCells(PuzzleGrid, *puzzle.goal);
  // Every cell costs the same: no picture says which are doubtful.
  costs_.clear();
  puzzleTitle_ = puzzle.title;
  puzzleFile_ = file;
  puzzlePicture_.clear();
  ShowPuzzlePage();
  // Opened from page 1 too: Back leads to page 2, as from any puzzle.
  ui->Back->setEnabled(true);
  WizardStep = 3;
}

bool TForm1::MayLeavePuzzle() {
  if (!ui->list3->isVisibleTo(this) || !edits_.Unsaved()) return true;
  switch (AskAboutUnsavedEdits(this)) {
    case UnsavedEditsAnswer::Save:
      return SavePuzzle(false);
    case UnsavedEditsAnswer::Discard:
      return true;
    case UnsavedEditsAnswer::Cancel:
      break;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool close = false;
  RunGuarded(this, [&] { close = MayLeavePuzzle(); });
  if (close)
    QWidget::closeEvent(event);
  else
    event->ignore();
}

void TForm1::Button1Click() {
  if (OpenPictureDialog1->exec() != QDialog::Accepted) return;
  Open(ToPath(QDir::toNativeSeparators(OpenPictureDialog1->selectedFiles().value(0))));
}

void TForm1::ChoosePicture(const QString& file) {
  // Loaded before anything on the page changes, so that a picture that fails changes nothing.
  std::optional<WhiteLevel> automatic;
  const PicturePreview preview = [&] {
    const BusyCursor busy;
    return LoadPreview(ToPath(file), ui->Image2->size(), LevelFor(ToPath(file), automatic));
  }();
  if (!ui->list2->isVisibleTo(this)) {
    if (!MayLeavePuzzle()) return;
    WizardStep = 2;
    ShowPage(2);
  }
  ui->Label4->setText(file);
  autoLevel_ = automatic;
  ShowPreview(preview);
  ui->SpinEdit1->show();
  ui->Label3->show();
  ui->Label5->show();
  ui->size->show();
  ui->Label7->show();
  ui->SpinEdit2->show();
  ui->Label8->show();
  ui->SpinEdit3->show();
  ui->goodCoefficients->show();
  ui->CheckBox1->show();
  ui->CheckBox2->show();
  SpinEdit1Change();
}

CellRule TForm1::RuleFor(const std::filesystem::path& file) {
  return {LevelFor(file, autoLevel_), FillShare(ui->SpinEdit3->value()), ui->CheckBox2->isChecked()};
}

WhiteLevel TForm1::LevelFor(const std::filesystem::path& file, std::optional<WhiteLevel>& automatic) const {
  if (ui->SpinEdit2->value() != ui->SpinEdit2->minimum()) return WhiteLevel(ui->SpinEdit2->value());
  if (!automatic) automatic = AutoWhiteLevel(file);
  return *automatic;
}

void TForm1::ShowPreview(const PicturePreview& preview) {
  previewImage_ = preview.image;
  ui->Image2->setPixmap(QPixmap::fromImage(preview.image));
  pictureWidth_ = preview.width;
  pictureHeight_ = preview.height;
  const bool automatic = ui->SpinEdit2->value() == ui->SpinEdit2->minimum() && autoLevel_;
  ui->Label7->setText(automatic ? QStringLiteral("Белый от (%1):").arg(autoLevel_->Level())
                                : QStringLiteral("Белый от:"));
}

// The preview follows the level, so that the maker sees where white begins.
void TForm1::SpinEdit2Change() {
  if (ui->Label4->text().isEmpty()) return;
  const std::filesystem::path file = ToPath(ui->Label4->text());
  {
    const BusyCursor busy;
    ShowPreview(LoadPreview(file, ui->Image2->size(), LevelFor(file, autoLevel_)));
  }
  LookAhead();
}

void TForm1::SpinEdit3Change() { LookAhead(); }

void TForm1::CheckBox1Click() {
  if (!ui->CheckBox1->isChecked()) ui->Image2->setPixmap(QPixmap::fromImage(previewImage_));
  LookAhead();
}

void TForm1::CheckBox2Click() { LookAhead(); }

void TForm1::LookAhead() {
  const int k = ui->SpinEdit1->value();
  if (ui->Label4->text().isEmpty() || k < MinCoefficient || k > MaxCoefficient) return;
  const std::filesystem::path file = ToPath(ui->Label4->text());
  const CellRule rule = RuleFor(file);
  CoefficientLine1->SetChosen(k);
  CoefficientScan1->Start(file, rule, k, pictureWidth_, pictureHeight_);
  if (ui->CheckBox1->isChecked()) CellsPreview1->Start(file, k, rule);
}

void TForm1::StopLookingAhead() {
  CoefficientScan1->Cancel();
  CellsPreview1->Cancel();
}

void TForm1::ShowCells(int k, const Solution& cells) {
  if (!ui->CheckBox1->isChecked() || k != ui->SpinEdit1->value()) return;
  ui->Image2->setPixmap(QPixmap::fromImage(CellsOverPreview(previewImage_, pictureWidth_, pictureHeight_, k, cells)));
}

void TForm1::SpinEdit1Change() {
  try {
    ui->size->setText(QString::fromStdString(SizePreviewText(pictureWidth_, pictureHeight_, ui->SpinEdit1->value())));
  } catch (const std::exception&) {
    ShowMessage(this, QStringLiteral("введите пожалуйста нормальное число"));
    return;
  }
  LookAhead();
}

void TForm1::StartCheck(std::chrono::seconds budget) {
  ui->Button3->setEnabled(false);
  verdict_ = {};
  repairedText_.clear();
  VerdictLabel1->ShowChecking(budget);
  shownCheck_ = PuzzleCheck1->Start(SolutionOf(PuzzleGrid), budget);
}

void TForm1::StartCheck() { StartCheck(CheckBudget); }

void TForm1::StopCheck() {
  PuzzleCheck1->Cancel();
  shownCheck_ = 0;
  verdict_ = {};
  VerdictLabel1->Stop();
}

void TForm1::ShowVerdict(int check, const SolveReport& report) {
  // A late verdict of a puzzle no longer in view.
  if (check != shownCheck_) return;
  verdict_ = SheetVerdictOf(report);
  ui->StringGrid1->ShowMarks(CellsToMark(report));
  ui->Button3->setEnabled(report.verdict == Verdict::MULT || report.verdict == Verdict::BRANCH);
  // After a repair the label keeps its count; the check's words go to its hint.
  if (!repairedText_.isEmpty())
    VerdictLabel1->ShowText(repairedText_, RepairedHint() + u'\n' + VerdictText(report, CheckBudget));
  else
    VerdictLabel1->ShowVerdict(report);
}

void TForm1::CheckFailed(int check, const QString& message) {
  if (check != shownCheck_) return;
  StopCheck();
  ShowErrorBox(this, message);
}

void TForm1::Button3Click() {
  verdictBeforeRepair_ = ui->verdict->text();
  StartRepair(RepairBudget);
}

// The maker's own cells and the areas marked to keep stay as they are.
void TForm1::StartRepair(std::chrono::seconds budget) {
  ui->Button3->setEnabled(false);
  repairOpenCells_ = -1;
  VerdictLabel1->ShowRunning(
      [this](std::chrono::seconds elapsed) {
        return repairOpenCells_ < 0 ? RepairingText() : RepairingText(repairOpenCells_, elapsed);
      },
      RepairingHint());
  shownRepair_ = PuzzleRepair1->Start(SolutionOf(PuzzleGrid), costs_,
                                      keepAreas_.Mask(PuzzleGrid.Cols, PuzzleGrid.Rows, edits_.HandSetCells()), budget);
  lastRepairBudget_ = budget;
}

void TForm1::ShowRepairProgress(int repair, const RepairProgress& progress) {
  if (repair != shownRepair_) return;
  repairOpenCells_ = progress.openCells;
  VerdictLabel1->Refresh();
}

void TForm1::StopRepair() {
  PuzzleRepair1->Cancel();
  shownRepair_ = 0;
}

void TForm1::ShowRepair(int repair, const RepairReport& report) {
  // A late end of a repair that an edit, Back or a new conversion cancelled.
  if (repair != shownRepair_) return;
  shownRepair_ = 0;
  if (report.verdict != Verdict::LINE) {
    // The puzzle as it was: its verdict stands, with the offer to repair for longer.
    VerdictLabel1->ShowRichText(RepairFailedText(report.openCells, LongerRepairBudget),
                                RepairFailedHint(lastRepairBudget_, verdictBeforeRepair_));
    ui->Button3->setEnabled(true);
    return;
  }
  // One edit, so that one undo takes the whole repair back.
  edits_.Begin(false);
  int filled = 0;
  for (const CellPosition& cell : report.flips) {
    const bool fill = report.repaired.At(cell.col, cell.row) != 0;
    if (!edits_.Set(cell, fill)) continue;
    ui->StringGrid1->SetCell(cell.col, cell.row, fill);
    filled += fill ? 1 : 0;
  }
  // The repair's verdict is the solver's; the check that follows adds the puzzle's level.
  verdict_ = {report.verdict, std::nullopt};
  repairedText_ = RepairedText(filled, int(report.flips.size()) - filled);
  VerdictLabel1->ShowText(repairedText_, RepairedHint());
  shownCheck_ = PuzzleCheck1->Start(SolutionOf(PuzzleGrid), CheckBudget);
}

void TForm1::RepairFailed(int repair, const QString& message) {
  if (repair != shownRepair_) return;
  shownRepair_ = 0;
  // The page as it was before the repair: its verdict, and the offer to repair.
  StartCheck();
  ShowErrorBox(this, message);
}

void TForm1::StringGrid1CellPress(int col, int row) {
  paintFilled_ = PuzzleGrid.Cells[col][row] == 0;
  edits_.Begin();
  EditCell({col, row}, paintFilled_);
}

void TForm1::StringGrid1CellDrag(int col, int row) { EditCell({col, row}, paintFilled_); }

void TForm1::StringGrid1KeepArea(QRect cells) {
  keepAreas_.Add(cells);
  ui->StringGrid1->ShowKeptAreas(keepAreas_.Areas());
}

void TForm1::StringGrid1KeepClick(int col, int row) {
  keepAreas_.Click({col, row});
  ui->StringGrid1->ShowKeptAreas(keepAreas_.Areas());
}

void TForm1::EditCell(CellPosition cell, bool filled) {
  if (!edits_.Set(cell, filled)) return;
  ui->StringGrid1->SetCell(cell.col, cell.row, filled);
  CheckAfterEdit();
}

void TForm1::UndoEdit() {
  if (ui->list3->isVisibleTo(this)) ShowChangedCells(edits_.Undo());
}

void TForm1::RedoEdit() {
  if (ui->list3->isVisibleTo(this)) ShowChangedCells(edits_.Redo());
}

void TForm1::ShowChangedCells(const std::vector<CellPosition>& cells) {
  if (cells.empty()) return;
  for (const CellPosition& cell : cells)
    ui->StringGrid1->SetCell(cell.col, cell.row, PuzzleGrid.Cells[cell.col][cell.row] != 0);
  CheckAfterEdit();
}

// The grid changed: a repair under way was for the grid before, and the verdict is to be found again.
void TForm1::CheckAfterEdit() {
  StopRepair();
  StartCheck();
}

void TForm1::Button2Click() { SavePuzzle(true); }

bool TForm1::SavePuzzle(bool inBackground) {
  SaveProposal1->Propose(puzzleFile_.empty() ? puzzlePicture_ : puzzleFile_);
  if (SaveDialog1->exec() != QDialog::Accepted) return false;
  const SaveChoice choice = SaveChoiceOf(ToPath(SaveDialog1->selectedFiles().value(0)),
                                         SaveFormatOfFilter(SaveDialog1->selectedNameFilter()));
  RefuseSavingOverPicture(choice.file, ToPath(ui->Label4->text()));
  if (choice.format == PuzzleFormat::Jcp) {
    PuzzleFileWriter::Write(choice.file);
    PuzzleSaved(choice.file, choice.format, edits_.Version());
    return true;
  }
  const Nonogram puzzle = NonogramOf(SolutionOf(PuzzleGrid), puzzleTitle_);
  const SheetChoice sheet{PaperOf(*PaperCombo1), verdict_};
  if (!inBackground) {
    const BusyCursor busy;
    WritePuzzleFileOrPdf(choice.file, puzzle, choice.format, sheet);
    PuzzleSaved(choice.file, choice.format, edits_.Version());
    return true;
  }
  // The sheet of a large puzzle takes seconds to draw: the window goes on meanwhile, with the
  // busy cursor, and Save waits for it.
  ui->Button2->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  savingFile_ = choice.file;
  savingFormat_ = choice.format;
  savingVersion_ = edits_.Version();
  SaveInBackground1->Start(
      [choice, sheet, puzzle] { WritePuzzleFileOrPdf(choice.file, puzzle, choice.format, sheet); });
  return true;
}

void TForm1::SaveFinished(const QString& failure) {
  QApplication::restoreOverrideCursor();
  ui->Button2->setEnabled(true);
  if (!failure.isEmpty()) throw SaveError(failure.toStdString());
  PuzzleSaved(savingFile_, savingFormat_, savingVersion_);
}

// Only a file that opens again keeps the edits: a printed sheet does not.
void TForm1::PuzzleSaved(const std::filesystem::path& file, PuzzleFormat format, int version) {
  if (format == PuzzleFormat::Pdf || format == PuzzleFormat::Svg) return;
  edits_.MarkSaved(version);
  puzzleFile_ = file;
  ShowTitle();
}

void TForm1::BitBtn1Click() {
  ShowMessage(this, QStringLiteral("Программа: Talvek\tВерсия: " TALVEK_VERSION "\n\nАвтор: ") +
                        QString::fromUtf8(TALVEK_AUTHOR_NAME) + QStringLiteral("\tMail: ") +
                        QString::fromUtf8(TALVEK_AUTHOR_MAIL));
}

}  // namespace talvek
