// Makes the Debian packages of this build with CPack, reads them with dpkg-deb and lintian,
// and runs their programs from the folders they are unpacked into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BmpWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The value of `key=` in a desktop entry, empty when it has none.
std::string EntryValue(const fs::path& entry, const std::string& key) {
  std::ifstream stream(entry);
  for (std::string line; std::getline(stream, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return "";
}

std::string FileText(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The programs each package must hold, from "package/program" words.
std::map<std::string, std::set<std::string>> ProgramsByPackage() {
  std::map<std::string, std::set<std::string>> programs;
  for (const std::string& word : Words(TALVEK_PROGRAMS)) {
    const std::size_t slash = word.find('/');
    programs[word.substr(0, slash)].insert(word.substr(slash + 1));
  }
  return programs;
}

class PackageTest : public ::testing::Test {
 protected:
  // The packages made and unpacked once for all the tests: that takes seconds.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TempDir>();
    made_ = test::RunProgram({TALVEK_CPACK, "--config", TALVEK_CPACK_CONFIG, "-B", (*folder_ / "out").string()},
                             folder_->path());
    if (made_.exitCode != 0) return;
    for (const fs::directory_entry& file : fs::directory_iterator(*folder_ / "out")) {
      if (file.path().extension() != ".deb") continue;
      const std::string package = Lines(DpkgDeb({"--field", file.path().string(), "Package"}).out).at(0);
      packages_[package] = file.path();
      fs::create_directories(Root(package));
      Unpack(file.path(), Root(package));
    }
    // The tools as apt installs them with their recommends: the PDF module beside them.
    for (const char* package : {"talvek-tools", TALVEK_PDF_PACKAGE})
      if (packages_.contains(package)) Unpack(packages_.at(package), ToolsWithPdf());
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static void Unpack(const fs::path& package, const fs::path& root) {
    fs::create_directories(root);
    const test::ProgramOutcome unpacked = DpkgDeb({"-x", package.string(), root.string()});
    if (unpacked.exitCode != 0) unpackFailures_ += unpacked.err;
  }

  void SetUp() override {
    ASSERT_EQ(made_.exitCode, 0) << made_.out << made_.err;
    std::set<std::string> made;
    for (const auto& [package, file] : packages_) made.insert(package);
    ASSERT_EQ(made, (std::set<std::string>{"talvek", "talvek-tools", TALVEK_PDF_PACKAGE})) << made_.out;
    ASSERT_EQ(unpackFailures_, "");
  }

  // Where a package is unpacked, as dpkg would install it into /.
  static fs::path Root(const std::string& package) { return *folder_ / "root" / package; }
  static fs::path ToolsWithPdf() { return *folder_ / "tools-with-pdf"; }
  // The files of the package unpacked at `root`, from there.
  static std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
      if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
  }
  static std::set<std::string> Documents(const std::string& package) {
    return {"usr/share/doc/" + package + "/copyright", "usr/share/doc/" + package + "/changelog.gz"};
  }

  static test::ProgramOutcome DpkgDeb(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{TALVEK_DPKG_DEB};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return test::RunProgram(argv, folder_->path());
  }

  static std::string Field(const std::string& package, const std::string& name) {
    return DpkgDeb({"--field", packages_.at(package).string(), name}).out;
  }

  static inline std::unique_ptr<test::TempDir> folder_;
  static inline test::ProgramOutcome made_;
  static inline std::map<std::string, fs::path> packages_;
  static inline std::string unpackFailures_;
};

TEST_F(PackageTest, EachHoldsItsProgramsTheirManPagesItsCopyrightAndChangelog) {
  std::map<std::string, std::set<std::string>> programsByPackage = ProgramsByPackage();
  programsByPackage[TALVEK_PDF_PACKAGE];  // the module alone, no program
  for (const auto& [package, programs] : programsByPackage) {
    SCOPED_TRACE(package);
    std::set<std::string> expected = Documents(package);
    if (package == TALVEK_PDF_PACKAGE) expected.insert(TALVEK_PDF_MODULE);
    if (package == "talvek") {
      expected.insert({"usr/share/applications/talvek.desktop", "usr/share/icons/hicolor/scalable/apps/talvek.svg",
                       "usr/share/mime/packages/talvek.xml"});
      for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        expected.insert("usr/share/icons/hicolor/" + std::string(size) + "/apps/talvek.png");
    }
    std::set<std::string> inBin;
    for (const std::string& program : programs) {
      inBin.insert("usr/bin/" + program);
      expected.insert("usr/share/man/man1/" + program + ".1.gz");
    }
    expected.insert(inBin.begin(), inBin.end());

    EXPECT_EQ(FilesBelow(Root(package)), expected) << "only the programs of this package, no test or benchmark";

    const test::ProgramOutcome contents = DpkgDeb({"--contents", packages_.at(package).string()});
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    for (const std::string& line : Lines(contents.out)) EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
  }
}

TEST_F(PackageTest, NameTheirVersionMaintainerAndWhatTheyNeedAtRunTime) {
  for (const std::string package : {"talvek", "talvek-tools", TALVEK_PDF_PACKAGE}) {
    SCOPED_TRACE(package);
    EXPECT_EQ(Field(package, "Package"), package + "\n");
    EXPECT_EQ(Field(package, "Version"), TALVEK_VERSION "\n");
    EXPECT_EQ(Field(package, "Section"), "graphics\n");
    EXPECT_TRUE(std::regex_match(Field(package, "Maintainer"), std::regex("[^<>]+ <[^<>@ ]+@[^<>@ ]+>\n")));
    for (const std::string& line : Lines(Field(package, "Description"))) EXPECT_LT(line.size(), 80u) << line;
  }
  // The libraries from dpkg-shlibdeps; then the tools, Qt's X11 platform plugin, the window's
  // font and Qt's Russian texts.
  const std::string depends = Field("talvek", "Depends");
  for (const char* package :
       {"libqt6widgets6", "libqt6gui6", "talvek-tools (= " TALVEK_VERSION ")",
        TALVEK_PDF_PACKAGE " (= " TALVEK_VERSION ")", "qt6-qpa-plugins", "fonts-liberation2", "qt6-translations-l10n"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " is not in " << depends;
  // The PDF module: Qt's Gui, which holds the offscreen platform plugin, and the sheet's font.
  const std::string pdfDepends = Field(TALVEK_PDF_PACKAGE, "Depends");
  for (const char* package : {"libqt6gui6", "libqt6core6", "fonts-liberation2"})
    EXPECT_NE(pdfDepends.find(package), std::string::npos) << package << " is not in " << pdfDepends;
  // Both packages' programs read pictures, through the picture libraries.
  const std::string toolsDepend = Field("talvek-tools", "Depends");
  for (const std::string& programs : {depends, toolsDepend})
    for (const char* library : {"libc6", "libspng0", "libjpeg62-turbo", "libgif7", "libwebp7", "libtiff6"})
      EXPECT_NE(programs.find(library), std::string::npos) << library << " is not in " << programs;
  // The tools bring no GUI toolkit onto a server: their PDF module is only recommended.
  for (const char* gui : {"qt6", "libx", "libgl", "fonts-"})
    EXPECT_EQ(toolsDepend.find(gui), std::string::npos) << gui << " is in " << toolsDepend;
  EXPECT_EQ(Field("talvek-tools", "Recommends"), TALVEK_PDF_PACKAGE " (= " TALVEK_VERSION ")\n");
}

TEST_F(PackageTest, UnpackedProgramsRunAndTheMenuEntryFindsThem) {
  const fs::path tools = Root("talvek-tools") / "usr/bin";
  for (const char* tool : {"talvek-convert", "talvek-solve"}) {
    const test::ProgramOutcome version = test::RunProgram({(tools / tool).string(), "--version"}, folder_->path());
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, tool + std::string(" " TALVEK_VERSION "\n"));
  }
  // The PDF module lies where the unpacked tool looks for it; without it the tool names its package.
  const fs::path picture = folder_->path() / "black.bmp";
  test::WriteBytes(picture, test::EncodeBmp24(test::TestPicture(10, 10, test::kBlack)));
  const auto pdfOf = [&](const fs::path& bin) {
    return test::RunProgram({(bin / "talvek-convert").string(), "-f", "pdf", picture.string()}, folder_->path());
  };
  const test::ProgramOutcome pdf = pdfOf(ToolsWithPdf() / "usr/bin");
  EXPECT_EQ(pdf.exitCode, 0) << pdf.err;
  EXPECT_TRUE(pdf.out.starts_with("%PDF-"));
  const test::ProgramOutcome withoutModule = pdfOf(tools);
  EXPECT_EQ(withoutModule.exitCode, 1);
  EXPECT_EQ(withoutModule.out, "");
  EXPECT_TRUE(withoutModule.err.starts_with("talvek-convert: PDF не записан: нет модуля «")) << withoutModule.err;
  EXPECT_TRUE(withoutModule.err.ends_with("»; установите пакет " TALVEK_PDF_PACKAGE ".\n")) << withoutModule.err;

  const fs::path root = Root("talvek");
  const fs::path entry = root / "usr/share/applications/talvek.desktop";
  // The entry hands the window the file it opens.
  EXPECT_EQ(EntryValue(entry, "Exec"), "talvek %f");
  EXPECT_TRUE(fs::is_regular_file(root / "usr/bin/talvek"));
  // Every type of its own that it opens is one the package registers.
  const std::string types = FileText(root / "usr/share/mime/packages/talvek.xml");
  for (const char* type : {"application/x-jcp", "application/x-nonogram"}) {
    EXPECT_NE(EntryValue(entry, "MimeType").find(type), std::string::npos) << type;
    EXPECT_NE(types.find("type=\"" + std::string(type) + "\""), std::string::npos) << type;
  }
  EXPECT_TRUE(
      fs::is_regular_file(root / "usr/share/icons/hicolor/scalable/apps" / (EntryValue(entry, "Icon") + ".svg")));
  if (std::string(TALVEK_DESKTOP_FILE_VALIDATE).ends_with("NOTFOUND")) GTEST_SKIP() << "no desktop-file-validate";
  const test::ProgramOutcome valid = test::RunProgram({TALVEK_DESKTOP_FILE_VALIDATE, entry.string()}, folder_->path());
  EXPECT_EQ(valid.exitCode, 0) << valid.out;
  EXPECT_EQ(valid.out, "") << "desktop-file-validate has hints or warnings";
}

// No error and no warning from Debian's checker, and none of its hardening hints, which it
// gives as information only.
TEST_F(PackageTest, LintianFindsNothingWrong) {
  if (std::string(TALVEK_LINTIAN).empty()) GTEST_SKIP() << "no lintian, or a build for the sanitizers";
  const test::ProgramOutcome checked =
      test::RunProgram({TALVEK_LINTIAN, "--display-info", packages_.at("talvek").string(),
                        packages_.at("talvek-tools").string(), packages_.at(TALVEK_PDF_PACKAGE).string()},
                       folder_->path());
  for (const std::string& line : Lines(checked.out))
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ") || line.find(" hardening-") != std::string::npos)
        << line;
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
}

}  // namespace
}  // namespace talvek
