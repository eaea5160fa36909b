#include "app/OpenPictureDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

#include "app/FileNames.h"
#include "app/PicturePreview.h"
#include "app/PuzzleOpening.h"
#include "formats/PuzzleFileIo.h"

namespace talvek {

namespace {

constexpr QSize kPreviewBox(160, 160);

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent) : TFileDialog(parent, QFileDialog::AcceptOpen) {
  setFileMode(QFileDialog::ExistingFile);
  // The first filter stays the default; the second offers every kind the readers know, the third
  // the puzzles the window opens again.
  setNameFilters({QStringLiteral("Bitmaps (*.bmp)"),
                  QStringLiteral("Все картинки (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)"),
                  QStringLiteral("Головоломки (*.jcp *.non *.xml)")});

  auto* pane = new QWidget(this);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  caption_ = new QLabel(pane);
  caption_->setAlignment(Qt::AlignCenter);
  image_ = new QLabel(pane);
  image_->setFixedSize(kPreviewBox);
  image_->setAlignment(Qt::AlignCenter);
  image_->setFrameShape(QFrame::StyledPanel);
  column->addWidget(caption_);
  column->addWidget(image_);
  column->addStretch();
  auto* grid = qobject_cast<QGridLayout*>(layout());
  grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);

  connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
}

namespace {

// A puzzle's goal, blue on white as the puzzle page shows it, scaled into the box; none for clues alone.
QImage GoalPicture(const Nonogram& puzzle) {
  if (!puzzle.goal) return {};
  QImage goal(puzzle.goal->cols, puzzle.goal->rows, QImage::Format_Indexed8);
  goal.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 255)});
  for (int row = 0; row < goal.height(); ++row)
    for (int col = 0; col < goal.width(); ++col) goal.scanLine(row)[col] = puzzle.goal->At(col, row);
  return goal.scaled(kPreviewBox, Qt::KeepAspectRatio, Qt::FastTransformation);
}

}  // namespace

void TOpenPictureDialog::ShowPreview(const QString& file) {
  try {
    if (IsPuzzleFile(ToPath(file))) {
      const Nonogram puzzle = ReadPuzzleFile(ToPath(file));
      image_->setPixmap(QPixmap::fromImage(GoalPicture(puzzle)));
      caption_->setText(QStringLiteral("%1 x %2").arg(puzzle.Cols()).arg(puzzle.Rows()));
      return;
    }
    const PicturePreview preview = LoadPreview(ToPath(file), kPreviewBox);
    image_->setPixmap(QPixmap::fromImage(preview.image));
    caption_->setText(QStringLiteral("%1 x %2").arg(preview.width).arg(preview.height));
  } catch (const std::exception&) {
    // A folder or a file the readers refuse: nothing to preview.
    image_->clear();
    caption_->clear();
  }
}

}  // namespace talvek
