#include "app/SharedDialogSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace talvek {

namespace {

// Where Qt keeps them.
constexpr QLatin1String kShared("QtProject");
constexpr QLatin1String kGroup("FileDialog");

}  // namespace

KeepSharedDialogSettings::KeepSharedDialogSettings() {
  QSettings settings(QSettings::UserScope, kShared);
  stored_ = QFile::exists(settings.fileName());
  for (QString folder = QFileInfo(settings.fileName()).absolutePath(); !QFileInfo::exists(folder);
       folder = QFileInfo(folder).absolutePath())
    missingFolders_.append(folder);
  settings.beginGroup(kGroup);
  for (const QString& key : settings.allKeys()) values_.insert(key, settings.value(key));
}

KeepSharedDialogSettings::~KeepSharedDialogSettings() {
  QSettings settings(QSettings::UserScope, kShared);
  settings.beginGroup(kGroup);
  for (const QString& key : settings.allKeys())
    if (!values_.contains(key)) settings.remove(key);
  for (auto value = values_.cbegin(); value != values_.cend(); ++value) settings.setValue(value.key(), value.value());
  settings.endGroup();
  settings.sync();
  // Removing every key leaves an empty file behind where there was none.
  if (!stored_ && settings.allKeys().isEmpty()) QFile::remove(settings.fileName());
  // Only while they are empty: something else may have been put in them meanwhile.
  for (const QString& folder : missingFolders_)
    if (!QDir().rmdir(folder)) break;
}

}  // namespace talvek
