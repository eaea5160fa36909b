#include "app/SaveProposal.h"

#include <QFileDialog>
#include <QLineEdit>

#include "app/FileNames.h"
#include "app/PuzzleOpening.h"
#include "app/SaveFormats.h"
#include "formats/PuzzleFormat.h"

namespace talvek {

namespace {

QString ExtensionOf(const QString& filter) {
  return u'.' + QString::fromLatin1(PuzzleFormatName(SaveFormatOfFilter(filter)));
}

}  // namespace

TSaveProposal::TSaveProposal(QFileDialog* dialog) : QObject(dialog), dialog_(dialog) {
  connect(dialog_, &QFileDialog::filterSelected, this, &TSaveProposal::FollowType);
}

void TSaveProposal::Propose(const std::filesystem::path& file) {
  stem_.clear();
  if (file.empty()) return;
  dialog_->setDirectory(ToQString(file.parent_path()));
  if (IsPuzzleFile(file)) {
    const QString extension = ToQString(file.extension()).toLower();
    for (const QString& filter : dialog_->nameFilters())
      if (ExtensionOf(filter) == extension) dialog_->selectNameFilter(filter);
  }
  stem_ = ToQString(file.stem());
  dialog_->selectFile(stem_ + ExtensionOf(dialog_->selectedNameFilter()));
}

void TSaveProposal::FollowType(const QString& filter) {
  auto* name = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (stem_.isEmpty() || name == nullptr) return;
  const QString typed = name->text();
  // Only the name as proposed, with any format's extension: a name the maker typed stays.
  for (const QString& other : dialog_->nameFilters())
    if (typed == stem_ + ExtensionOf(other)) {
      name->setText(stem_ + ExtensionOf(filter));
      return;
    }
}

}  // namespace talvek
