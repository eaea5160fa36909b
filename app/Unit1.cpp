#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <filesystem>

#include "CellGrid.h"
#include "CellPicture.h"
#include "ConvertPicture.h"
#include "ErrorGuard.h"
#include "FileNames.h"
#include "HintStyle.h"
#include "Messages.h"
#include "PictureDialog.h"
#include "PicturePreview.h"
#include "PuzzleFile.h"
#include "SizePreviewText.h"
#include "WindowFont.h"

namespace talvek {

int WizardStep = 1;

namespace {

// How long a tooltip stays up, in milliseconds.
constexpr int HintHidePause = 4000;

// The busy cursor, for as long as it lives.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  SubstituteWindowFont();
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(QWidget::size());

  OpenPictureDialog1 = new TOpenPictureDialog(this);
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setNameFilter(QStringLiteral("Japanese crossword puzzle (*.jcp)"));
  SaveDialog1->setSizeGripEnabled(false);
  if (auto* places = SaveDialog1->findChild<QWidget*>(QStringLiteral("sidebar"))) places->hide();

  ConnectHandlers();
  FormCreate();
}

void TForm1::ConnectHandlers() {
  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(Next, &QPushButton::clicked, this, guarded(&TForm1::NextClick));
  connect(Back, &QPushButton::clicked, this, guarded(&TForm1::BackClick));
  connect(Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click));
  connect(Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(&TForm1::BitBtn1Click));
  connect(SpinEdit1, &TSpinEdit::changed, this, guarded(&TForm1::SpinEdit1Change));
}

void TForm1::FormCreate() {
  // Created after the controls, so it is deleted after them.
  auto* hintStyle = new THintStyle;
  hintStyle->setParent(this);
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
      WizardStep = RadioButton1->isChecked() ? 2 : 4;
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
      list1->show();
      list2->hide();
      list3->hide();
      Back->setEnabled(false);
      Button2->hide();
      break;
    case 2:
      list1->hide();
      list2->show();
      list3->hide();
      Back->setEnabled(true);
      Next->setEnabled(true);
      Button2->hide();
      break;
    case 3: {
      const BusyCursor busy;
      ConvertPicture(SpinEdit1->value(), ToPath(Label4->text()));
      list1->hide();
      list2->hide();
      Button2->show();
      StringGrid1->ShowCells(CellPicture(PuzzleGrid), ViewCellSize(PuzzleGrid.Cols, PuzzleGrid.Rows,
                                                                   StringGrid1->width(), StringGrid1->height()));
      list3->show();
      Next->setEnabled(false);
      break;
    }
    default:
      break;
  }
}

void TForm1::Button1Click() {
  if (OpenPictureDialog1->exec() != QDialog::Accepted) return;
  const QString file = QDir::toNativeSeparators(OpenPictureDialog1->selectedFiles().value(0));
  // Loaded before anything on the page changes, so that a picture that fails changes nothing.
  const PicturePreview preview = [&] {
    const BusyCursor busy;
    return LoadPreview(ToPath(file), Image2->size());
  }();
  Label4->setText(file);
  Image2->setPixmap(QPixmap::fromImage(preview.image));
  pictureWidth_ = preview.width;
  pictureHeight_ = preview.height;
  SpinEdit1->show();
  Label3->show();
  Label5->show();
  size->show();
  SpinEdit1Change();
}

void TForm1::SpinEdit1Change() {
  try {
    size->setText(QString::fromStdString(SizePreviewText(pictureWidth_, pictureHeight_, SpinEdit1->value())));
  } catch (const std::exception&) {
    ShowMessage(this, QStringLiteral("введите пожалуйста нормальное число"));
  }
}

void TForm1::Button2Click() {
  if (SaveDialog1->exec() != QDialog::Accepted) return;
  PuzzleFileWriter::Write(MakePuzzleFileName(ToPath(SaveDialog1->selectedFiles().value(0))));
}

void TForm1::BitBtn1Click() {
  ShowMessage(this, QStringLiteral("Программа: Talvek\tВерсия: 1.0\n\nАвтор: ") +
                        QString::fromUtf8(TALVEK_AUTHOR_NAME) + QStringLiteral("\tMail: ") +
                        QString::fromUtf8(TALVEK_AUTHOR_MAIL));
}

}  // namespace talvek
