#pragma once

#include <QStringList>
#include <QVariantMap>

namespace talvek {

// Qt's file dialogs write their layout, history and last folder, when they are destroyed,
// into settings that all the user's Qt programs share (the "FileDialog" group of
// "QtProject"). Ours are set up differently (no places bar, for one): while this lives,
// dialogs may be destroyed, and the group is then put back as it was when this was made,
// without the file or the folders (~/.config) that writing it made where none were.
class KeepSharedDialogSettings {
 public:
  KeepSharedDialogSettings();
  ~KeepSharedDialogSettings();
  KeepSharedDialogSettings(const KeepSharedDialogSettings&) = delete;
  KeepSharedDialogSettings& operator=(const KeepSharedDialogSettings&) = delete;

 private:
  bool stored_;
  QVariantMap values_;
  QStringList missingFolders_;  // those that would hold the file and were not there, innermost first
};

}  // namespace talvek
