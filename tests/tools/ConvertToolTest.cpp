#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "BmpWriter.h"
#include "PixelSource.h"
#include "ReadBack.h"
#include "ReferenceCounts.h"
#include "TempDir.h"

// Runs the built talvek-convert as a process.

namespace talvek {
namespace {

namespace fs = std::filesystem;
using testing::kBlack;
using testing::TestPicture;

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
  return quoted.append("'");
}

class ConvertToolTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments, const std::string& stdoutTarget = "") {
    std::string command = Quoted(TALVEK_CONVERT);
    for (const std::string& argument : arguments) command.append(" ").append(Quoted(argument));
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    command.append(" >").append(Quoted(stdoutTarget.empty() ? out.string() : stdoutTarget));
    command.append(" 2>").append(Quoted(err.string()));
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdoutTarget.empty() ? testing::FileText(out) : "",
                    testing::FileText(err)};
    fs::remove(out);
    fs::remove(err);
    return outcome;
  }

  std::string Picture(const std::string& name) {
    TestPicture picture(20, 10);
    picture.Fill(0, 0, 10, 10, kBlack);
    const fs::path file = dir_ / name;
    testing::WriteBytes(file, testing::EncodeBmp24(picture));
    return file.string();
  }

  testing::TempDir dir_;
};

TEST_F(ConvertToolTest, WritesThePuzzleToStandardOutputWithTheDefaultCoefficient) {
  const Outcome outcome = Run({Picture("two cells.bmp")});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "10\r\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(ConvertToolTest, WritesTheOutputFileExactlyAsNamed) {
  const std::string picture = Picture("картинка.bmp");
  const fs::path output = dir_ / "кроссворд";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-k", "5", "-o", output.string(), picture},
        std::vector<std::string>{"--coefficient=5", "--output=" + output.string(), picture},
        std::vector<std::string>{picture, "--coefficient", "5", "--output", output.string()}}) {
    fs::remove(output);
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(testing::FileText(output), "1100\r\n1100\r\n");
    EXPECT_FALSE(fs::exists(output.string() + ".jcp"));
  }
}

TEST_F(ConvertToolTest, BadUsageExitsWithTwoAndWritesNothing) {
  const std::string picture = Picture("p.bmp");
  const std::string output = (dir_ / "out.jcp").string();
  const std::vector<std::string> cases[] = {
      {},
      {"-k", "0", "-o", output, picture},
      {"-k", "201", "-o", output, picture},
      {"-k", "1.5", "-o", output, picture},
      {"-k", "ten", "-o", output, picture},
      {"-o", output, picture, "-k"},
      {"-o", output, picture, picture},
      {"-o", output, "--frobnicate", picture},
      {"-o", output},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(outcome.err.find("talvek-convert [-k K]"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST_F(ConvertToolTest, HelpPrintsTheUsage) {
  const Outcome outcome = Run({"--help"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.out.find("-k, --coefficient K"), std::string::npos) << outcome.out;
}

TEST_F(ConvertToolTest, UnreadablePictureExitsWithOneAndLeavesTheOutputAlone) {
  const fs::path output = dir_ / "out.jcp";
  { std::ofstream(output, std::ios::binary) << "earlier"; }
  testing::WriteBytes(dir_ / "bad.bmp", std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
  for (const char* name : {"missing.bmp", "bad.bmp"}) {
    const Outcome outcome = Run({"-o", output.string(), (dir_ / name).string()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(".\n")) << outcome.err;  // a message, like every other, ends its sentence
    EXPECT_EQ(testing::FileText(output), "earlier");
  }
  const Outcome fresh = Run({"-o", (dir_ / "new.jcp").string(), (dir_ / "missing.bmp").string()});
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir_ / "new.jcp"));
}

TEST_F(ConvertToolTest, OutputThatCannotBeWrittenExitsWithOne) {
  const std::string picture = Picture("p.bmp");
  const Outcome full = Run({picture}, "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("диск переполнен"), std::string::npos) << full.err;

  const Outcome noFolder = Run({"-o", (dir_ / "nowhere" / "out.jcp").string(), picture});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_NE(noFolder.err.find("out.jcp"), std::string::npos) << noFolder.err;
}

// The puzzle a picture gives, computed from the colours of every pixel.
std::string PuzzleFromColours(const fs::path& picture, int k) {
  PixelSource source(picture);
  return testing::ReferencePuzzle(testing::ReadBack(source), k);
}

TEST_F(ConvertToolTest, EveryCorpusPictureGivesItsPuzzleOrAClearRefusal) {
  const fs::path corpus = TALVEK_CORPUS_DIR;
  if (!fs::exists(corpus)) GTEST_SKIP() << "no BMP corpus at " << corpus;
  int converted = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().string());
    for (int k : {1, 3}) {
      const Outcome outcome = Run({"-k", std::to_string(k), entry.path().string()});
      ASSERT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 1) << "exit " << outcome.exitCode << ": " << outcome.err;
      if (outcome.exitCode == 0) {
        EXPECT_EQ(outcome.out, PuzzleFromColours(entry.path(), k));
        ++converted;
      } else {
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(entry.path().filename().string()), std::string::npos) << outcome.err;
        ++refused;
      }
    }
  }
  EXPECT_GT(converted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace talvek
