// A tool that runs out of memory says so and exits 1; it never aborts. The built talvek-convert runs
// under a small limit on its address space (the shell's ulimit), which the sanitizers' own
// reservations would exceed, so their builds skip it.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/BmpWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALVEK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TALVEK_SANITIZED 1
#endif
#endif

namespace talvek {
namespace {

TEST(OutOfMemoryTest, ACheckWithoutMemoryForTheSolverSaysSoAndExits1) {
#ifdef TALVEK_SANITIZED
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
#endif
  const test::TempDir dir;
  // 1001 x 1001 pixels, 60 % of them black at random: at coefficient 1 the solver's tables of
  // this puzzle outgrow 100 MB, which the program's start fits in many times over.
  test::TestPicture noise(1001, 1001);
  std::mt19937 random(5);
  for (Rgb& pixel : noise.pixels)
    if (random() % 5 < 3) pixel = test::kBlack;
  const std::string picture = (dir / "noise.bmp").string();
  test::WriteBytes(picture, test::EncodeBmp24(noise));

  const test::ProgramOutcome outcome = test::RunProgram(
      {"/bin/sh", "-c", "ulimit -v 100000 && exec \"$0\" \"$@\"", TALVEK_CONVERT, "--check", "-k", "1-2", picture},
      dir.path());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "talvek-convert: Не хватило памяти.\n");
}

}  // namespace
}  // namespace talvek
