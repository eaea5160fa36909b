// Each command-line tool tells its version, and its man page names every option its usage does.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/support/BmpWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace talvek {
namespace {

namespace fs = std::filesystem;

struct Tool {
  const char* name;
  const char* program;
};

const Tool kTools[] = {{"talvek-convert", TALVEK_CONVERT}, {"talvek-solve", TALVEK_SOLVE}};

std::string ManPage(const std::string& name) {
  std::string page = test::FileText(fs::path(TALVEK_MAN_PAGES) / (name + ".1"));
  // troff writes a hyphen in an option's name as "\-".
  for (std::size_t dash; (dash = page.find("\\-")) != std::string::npos;) page.erase(dash, 1);
  return page;
}

TEST(ToolDocsTest, VersionIsTheProjectVersion) {
  const test::TempDir dir;
  for (const Tool& tool : kTools) {
    const test::ProgramOutcome outcome = test::RunProgram({tool.program, "--version"}, dir.path());
    EXPECT_EQ(outcome.exitCode, 0) << tool.name;
    EXPECT_EQ(outcome.out, std::string(tool.name) + " " TALVEK_VERSION "\n");
  }
}

TEST(ToolDocsTest, ManPageNamesEveryOptionOfTheUsage) {
  const test::TempDir dir;
  const std::regex option("[\\s\\[](--?[a-z]+)");
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const std::string usage = test::RunProgram({tool.program, "--help"}, dir.path()).out;
    const std::string page = ManPage(tool.name);
    ASSERT_FALSE(page.empty()) << "no man page";
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
      options.insert(it->str(1));
    EXPECT_TRUE(options.contains("--version")) << usage;
    for (const std::string& name : options)
      EXPECT_NE(page.find(name), std::string::npos) << name << " is not in the man page";
  }
}

}  // namespace
}  // namespace talvek
