#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

// Qt keeps settings, caches and runtime files in the user's folders (the file dialog's
// history, for one); the tests keep theirs in a folder of their own instead.
void UseOwnUserFolders(const std::filesystem::path& folder) {
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    const std::filesystem::path place = folder / variable;
    std::filesystem::create_directory(place);
    std::filesystem::permissions(place, std::filesystem::perms::owner_all);
    qputenv(variable, QByteArray::fromStdString(place.string()));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest does it while building) needs no window system.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const talvek::test::TempDir userFolders;
  UseOwnUserFolders(userFolders.path());
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
