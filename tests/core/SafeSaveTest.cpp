/*
 * Saves small all-ones grids through PuzzleFileWriter::Write and then looks at the disk: what the
 * target holds, what else is in its folder, and what kind of file it still is. Failing saves go
 * through ExpectSaveFails, which checks the exception's text, and the test then checks that the
 * earlier state survived. Expected contents follow from the grid: a line of "1" characters per
 * row, ended by "\r\n". The last test leaves the writer out and drives PendingTemporary in a
 * forked child, since the signal is meant to kill the process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/PendingTemporary.h"
#include "puzzle/JcpFile.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

// Failed and unusual saves. The tests may run as root, where permissions never fail, so the
// failures come from a missing folder, a folder in the way and a file-size limit; the tools'
// tests run the saves as another user.

namespace talvek {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<TPuzzleGrid> FilledGrid(int cols, int rows) {
  auto grid = std::make_unique<TPuzzleGrid>();
  grid->Cols = cols;
  grid->Rows = rows;
  for (int col = 0; col < cols; ++col)
    for (int row = 0; row < rows; ++row) grid->Cells[col][row] = 1;
  return grid;
}

// Binary mode keeps "\r\n" as given. The unnamed stream closes at the end of the statement, so the
// text is in the file before the next line runs.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Gives bare names in no set order, so whole-vector comparisons suit folders with one entry. Names
// starting with a dot are listed too, which is how a leftover temporary file would show.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
  return files;
}

// Expects the save to fail with a message that names the file and gives `cause`.
void ExpectSaveFails(const fs::path& file, const TPuzzleGrid& grid, const std::string& cause) {
  try {
    PuzzleFileWriter::Write(file, grid);
    ADD_FAILURE() << "the save of " << file << " succeeded";
  } catch (const SaveError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
    EXPECT_NE(message.find(cause), std::string::npos) << message;
  }
}

TEST(SafeSaveTest, MissingFolderIsReportedAndCreatesNothing) {
  test::TempDir dir;
  ExpectSaveFails(dir / "no such folder" / "cat.jcp", *FilledGrid(2, 2), "не существует");
  EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(SafeSaveTest, FolderInTheWayIsReportedAndKept) {
  test::TempDir dir;
  fs::create_directory(dir / "cat.jcp");
  ExpectSaveFails(dir / "cat.jcp", *FilledGrid(2, 2), "папка");
  EXPECT_TRUE(fs::is_directory(dir / "cat.jcp"));
  EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

// A 50 by 50 grid needs 50 * 52 = 2600 bytes, far over the limit of 100, so the write breaks off
// partway. The inner block ends the limit's life before the results are read.
TEST(SafeSaveTest, FullDiskKeepsTheEarlierFileWholeAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const fs::path file = dir / "cat.jcp";
  WriteText(file, "earlier puzzle\r\n");
  {
    test::FileSizeLimit limit(100);
    ExpectSaveFails(file, *FilledGrid(50, 50), "размер файла");
  }
  EXPECT_EQ(test::FileText(file), "earlier puzzle\r\n");
  EXPECT_EQ(FilesIn(dir.path()), std::vector<fs::path>{"cat.jcp"});
}

// Mode 0640 differs from what a newly created file commonly gets, so a replacement that does not
// copy the mode shows up.
TEST(SafeSaveTest, ReplacingKeepsTheFilesPermissions) {
  test::TempDir dir;
  const fs::path file = dir / "cat.jcp";
  WriteText(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  PuzzleFileWriter::Write(file, *FilledGrid(1, 1));
  EXPECT_EQ(test::FileText(file), "1\r\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A temporary name formed by adding to this one would pass 255 bytes and could not be created.
TEST(SafeSaveTest, NameAtTheLengthLimitIsSaved) {
  test::TempDir dir;
  const fs::path file = dir / (std::string(251, 'a') + ".jcp");  // 255 bytes, the longest name
  PuzzleFileWriter::Write(file, *FilledGrid(1, 1));
  EXPECT_EQ(test::FileText(file), "1\r\n");
}

TEST(SafeSaveTest, SaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  test::TempDir dir;
  fs::create_directory(dir / "real");
  WriteText(dir / "real" / "cat.jcp", "old");
  // The link's text is relative and resolves from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real/cat.jcp", dir / "link.jcp");
  PuzzleFileWriter::Write(dir / "link.jcp", *FilledGrid(2, 1));
  EXPECT_TRUE(fs::is_symlink(dir / "link.jcp"));
  EXPECT_EQ(test::FileText(dir / "real" / "cat.jcp"), "11\r\n");

  // A dangling link gets its target created.
  fs::create_symlink("real/new.jcp", dir / "dangling.jcp");
  PuzzleFileWriter::Write(dir / "dangling.jcp", *FilledGrid(1, 1));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.jcp"));
  EXPECT_EQ(test::FileText(dir / "real" / "new.jcp"), "1\r\n");
}

// Renaming a new file over a device or pipe would replace it with a regular file, so these have to
// be opened and written directly.
TEST(SafeSaveTest, DevicesAndPipesAreWrittenInPlace) {
  PuzzleFileWriter::Write("/dev/null", *FilledGrid(3, 3));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  test::TempDir dir;
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing blocks until somebody opens it for reading, hence the second
  // thread. The join must come before `received` is read.
  std::thread reader([&] { received = test::FileText(fifo); });
  PuzzleFileWriter::Write(fifo, *FilledGrid(2, 2));
  reader.join();
  EXPECT_EQ(received, "11\r\n11\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<fs::path>{"pipe"});
}

// Two hard links name one file, and a rename over either would split them, so the save writes in
// place. There the size has to be found too large before the old text is touched, as no second
// copy exists to fall back on.
TEST(SafeSaveTest, InPlaceSaveThatCannotFitChangesNothing) {
  test::TempDir dir;
  const fs::path file = dir / "cat.jcp", link = dir / "link.jcp";
  WriteText(file, "earlier puzzle\r\n");
  fs::create_hard_link(file, link);
  {
    test::FileSizeLimit limit(100);
    ExpectSaveFails(file, *FilledGrid(50, 50), "размер файла");
  }
  EXPECT_EQ(test::FileText(link), "earlier puzzle\r\n");
  EXPECT_EQ(fs::hard_link_count(file), 2u);
  // Written through one name and read through the other: both still lead to the same file.
  PuzzleFileWriter::Write(link, *FilledGrid(1, 1));
  EXPECT_EQ(test::FileText(file), "1\r\n");
}

// The temporary file of a save: a terminating signal removes it on its way, one the process
// ignores leaves it (and the save goes on).
TEST(SafeSaveTest, TerminatingSignalsRemoveThePendingTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool ignored : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (ignored ? ", ignored" : ""));
      test::TempDir dir;
      const fs::path file = dir / ".talvek-save-1.tmp";
      const pid_t child = fork();
      if (child == 0) {
        // Set before PendingTemporary is constructed, so that it meets a signal that is already
        // ignored.
        if (ignored) ::signal(signal, SIG_IGN);
        WriteText(file, "half");
        const platform::PendingTemporary pending(file);
        raise(signal);
        // Reached only if the signal did not end the child. _exit skips destructors and the test
        // framework's exit work, so `pending` is not destroyed and the file is left as the signal
        // left it.
        _exit(7);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (ignored) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
        EXPECT_TRUE(fs::exists(file));
      } else {
        // The child must die of the signal itself, not exit normally after a clean-up, so that its
        // parent sees the true cause.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(fs::exists(file));
      }
    }
  }
}

}  // namespace
}  // namespace talvek
