// Makes the Debian package of this build with CPack, reads it with dpkg-deb, and runs its
// programs from a folder it is unpacked into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "RunProgram.h"
#include "TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

// The value of `key=` in a desktop entry, empty when it has none.
std::string EntryValue(const fs::path& entry, const std::string& key) {
  std::ifstream stream(entry);
  for (std::string line; std::getline(stream, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return "";
}

class PackageTest : public ::testing::Test {
 protected:
  // One package for all the tests, made and unpacked once: that takes seconds.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TempDir>();
    made_ = test::RunProgram({TALVEK_CPACK, "--config", TALVEK_CPACK_CONFIG, "-B", (*folder_ / "out").string()},
                             folder_->path());
    if (made_.exitCode != 0) return;
    for (const fs::directory_entry& file : fs::directory_iterator(*folder_ / "out"))
      if (file.path().extension() == ".deb") package_ = file.path();
    if (!package_.empty()) unpacked_ = DpkgDeb({"-x", package_.string(), Root().string()});
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    ASSERT_EQ(made_.exitCode, 0) << made_.out << made_.err;
    ASSERT_FALSE(package_.empty()) << "cpack made no .deb:\n" << made_.out;
    ASSERT_EQ(unpacked_.exitCode, 0) << unpacked_.err;
  }

  // Where the package is unpacked, as dpkg would install it into /.
  static fs::path Root() { return *folder_ / "root"; }

  static test::ProgramOutcome DpkgDeb(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{TALVEK_DPKG_DEB};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunProgram(argv, folder_->path());
  }

  static std::string Field(const std::string& name) { return DpkgDeb({"--field", package_.string(), name}).out; }

  static inline std::unique_ptr<test::TempDir> folder_;
  static inline test::ProgramOutcome made_, unpacked_;
  static inline fs::path package_;
};

TEST_F(PackageTest, HoldsTheProgramsTheirManPagesTheMenuEntryAndTheIcons) {
  std::set<std::string> expected{"usr/share/applications/talvek.desktop",
                                 "usr/share/icons/hicolor/scalable/apps/talvek.svg"};
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
    expected.insert("usr/share/icons/hicolor/" + std::string(size) + "/apps/talvek.png");
  std::set<std::string> programs;
  for (const std::string& program : Words(TALVEK_PROGRAMS)) {
    programs.insert("usr/bin/" + program);
    expected.insert("usr/share/man/man1/" + program + ".1");
  }
  expected.insert(programs.begin(), programs.end());

  const fs::path root = Root();
  std::set<std::string> files, elsewhere, inBin;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory()) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    files.insert(file);
    if (!file.starts_with("usr/")) elsewhere.insert(file);
    if (file.starts_with("usr/bin/")) inBin.insert(file);
  }
  for (const std::string& file : expected) EXPECT_TRUE(files.contains(file)) << file;
  EXPECT_EQ(inBin, programs) << "only the programs go to usr/bin, no test or benchmark";
  EXPECT_EQ(elsewhere, std::set<std::string>{});

  const test::ProgramOutcome contents = DpkgDeb({"--contents", package_.string()});
  ASSERT_EQ(contents.exitCode, 0) << contents.err;
  std::istringstream lines(contents.out);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
}

TEST_F(PackageTest, NamesItsVersionAndWhatTheWindowNeedsAtRunTime) {
  EXPECT_EQ(Field("Package"), "talvek\n");
  EXPECT_EQ(Field("Version"), TALVEK_VERSION "\n");
  const std::string depends = Field("Depends");
  // The libraries from dpkg-shlibdeps, then Qt's X11 platform plugin and the window's font.
  for (const char* package : {"libqt6widgets6", "libqt6gui6", "qt6-qpa-plugins", "fonts-liberation2"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " is not in " << depends;
  EXPECT_NE(Field("Recommends").find("qt6-translations-l10n"), std::string::npos);
}

TEST_F(PackageTest, UnpackedProgramsRunAndTheMenuEntryFindsThem) {
  const fs::path root = Root();
  const test::ProgramOutcome version =
      test::RunProgram({(root / "usr/bin/talvek-convert").string(), "--version"}, folder_->path());
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "talvek-convert " TALVEK_VERSION "\n");
  // The PDF module lies where the unpacked tool looks for it.
  const fs::path picture = folder_->path() / "black.bmp";
  test::WriteBytes(picture, test::EncodeBmp24(test::TestPicture(10, 10, test::kBlack)));
  const test::ProgramOutcome pdf =
      test::RunProgram({(root / "usr/bin/talvek-convert").string(), "-f", "pdf", picture.string()}, folder_->path());
  EXPECT_EQ(pdf.exitCode, 0) << pdf.err;
  EXPECT_TRUE(pdf.out.starts_with("%PDF-"));

  const fs::path entry = root / "usr/share/applications/talvek.desktop";
  EXPECT_TRUE(fs::is_regular_file(root / "usr/bin" / EntryValue(entry, "Exec")));
  EXPECT_TRUE(
      fs::is_regular_file(root / "usr/share/icons/hicolor/scalable/apps" / (EntryValue(entry, "Icon") + ".svg")));
  if (std::string(TALVEK_DESKTOP_FILE_VALIDATE).ends_with("NOTFOUND")) GTEST_SKIP() << "no desktop-file-validate";
  const test::ProgramOutcome valid = test::RunProgram({TALVEK_DESKTOP_FILE_VALIDATE, entry.string()}, folder_->path());
  EXPECT_EQ(valid.exitCode, 0) << valid.out;
  EXPECT_EQ(valid.out, "") << "desktop-file-validate has hints or warnings";
}

}  // namespace
}  // namespace talvek
