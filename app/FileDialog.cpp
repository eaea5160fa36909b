#include "app/FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace talvek {

namespace {

// The columns of Qt's detail view after the name.
enum DetailColumn { kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

// Qt writes sizes and dates in the system's language; the dialog's own locale is the
// window's.
class TDetailTexts : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* files = qobject_cast<const QFileSystemModel*>(index.model());
    if (files == nullptr) return;
    if (index.column() == kSizeColumn && !files->isDir(index))
      option->text = option->locale.formattedDataSize(files->size(index));
    else if (index.column() == kDateColumn)
      option->text = option->locale.toString(files->lastModified(index), QLocale::ShortFormat);
  }
};

}  // namespace

TFileDialog::TFileDialog(QWidget* parent, AcceptMode mode) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(mode);
  nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));

  auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
  details->setItemDelegate(new TDetailTexts(details));
  // Qt sizes these columns for short English texts. Fitted once a folder is read, not kept
  // fitted: that would measure every row again whenever one changes. Once the folder is read,
  // Qt also puts the remembered name back into the field, which drops the selection: select it
  // again, unless the user has typed meanwhile.
  connect(qobject_cast<QFileSystemModel*>(details->model()), &QFileSystemModel::directoryLoaded, this, [this, details] {
    for (const int column : {kSizeColumn, kTypeColumn, kDateColumn}) details->resizeColumnToContents(column);
    if (!nameEdit_->isModified()) nameEdit_->selectAll();
  });
}

void TFileDialog::done(int result) {
  // Enter that accepts while the list is up leaves it on screen, over the window, where
  // it takes the next click for itself.
  if (QCompleter* completer = nameEdit_->completer()) completer->popup()->hide();
  QFileDialog::done(result);
}

void TFileDialog::showEvent(QShowEvent* event) {
  // Opened again, the dialog still holds the last name: typing replaces it.
  nameEdit_->selectAll();
  QFileDialog::showEvent(event);
}

}  // namespace talvek
