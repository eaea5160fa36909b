#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QFileDialog;

namespace talvek {

// What the save dialog proposes: the folder and name of the puzzle's file, or of the picture it
// was made from, with the chosen file type's extension, which follows the type as the maker
// changes it, as long as the name is the one proposed.
class TSaveProposal : public QObject {
  Q_OBJECT

 public:
  explicit TSaveProposal(QFileDialog* dialog);

  // Proposes `file` on the dialog's next opening; an opened puzzle's type is chosen with it.
  // An empty name proposes nothing: the dialog shows what it showed last.
  void Propose(const std::filesystem::path& file);

 private:
  void FollowType(const QString& filter);

  QFileDialog* dialog_;
  QString stem_;  // the name proposed, without its extension
};

}  // namespace talvek
