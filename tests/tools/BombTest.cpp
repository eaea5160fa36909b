// Small files of huge pictures of one dark colour, one of each kind and layout: each is
// converted (every cell filled), or refused at once with its cause, and the built
// talvek-convert never holds more than the memory limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "picture/PictureLimits.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/BombPictures.h"
#include "tests/support/PngWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

// The sanitizers' own memory (shadow, quarantine) would be counted with the program's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TALVEK_UNDER_SANITIZER 1
#endif
#endif

namespace talvek {
namespace {

namespace fs = std::filesystem;
using namespace test;

struct Bomb {
  const char* name;
  std::function<void(const fs::path&)> write;
  int k;
  const char* refusal;     // a part of the message, or null where the picture converts
  bool automatic = false;  // --white auto, which needs the colours
};

// A small PNG whose header says 1,000,000 x 1,000,000: a terabyte of rows to read.
void WriteMillionByMillionPng(const fs::path& file) {
  std::vector<std::uint8_t> png = EncodePng(TestPicture(16, 16));
  PatchPngHeader(png, 0, 1'000'000);
  PatchPngHeader(png, 4, 1'000'000);
  WriteBytes(file, png);
}

void PrintTo(const Bomb& bomb, std::ostream* out) { *out << bomb.name; }

constexpr const char* kNoInterlace = "сохраните его без чересстрочной развёртки";

const Bomb kBombs[] = {
    // TIFF strips a row at a time, whatever the strip's height; tiles a row of tiles at a time,
    // its white mask kept where the samples would pass the limit, refused where one tile does
    {"tiff_strips_of_6553_rows", [](const fs::path& f) { WriteConstantTiff(f, 12000, 12000, 6553, 0, 1); }, 12,
     nullptr},
    {"tiff_grey_tiles_4096", [](const fs::path& f) { WriteConstantTiff(f, 20000, 4096, 0, 4096, 1); }, 20, nullptr},
    {"tiff_rgb_tiles_4096", [](const fs::path& f) { WriteConstantTiff(f, 20000, 4096, 0, 4096, 3); }, 20, nullptr},
    {"tiff_rgb_tile_of_8192", [](const fs::path& f) { WriteConstantTiff(f, 8192, 8192, 0, 8192, 3); }, 10,
     "сохраните его в TIFF полосами"},
    {"tiff_cmyk_strip_of_6553_rows", [](const fs::path& f) { WriteConstantTiff(f, 8000, 6553, 6553, 0, 4); }, 8,
     "сохраните его в TIFF полосами"},
    {"tiff_wider_than_the_largest_side", [](const fs::path& f) { WriteConstantTiff(f, 1'000'001, 1, 1, 0, 1); }, 10,
     "ширина или высота больше 1000000 точек"},
    // PNG and GIF: plain rows stream;
    {"png_20000_wide", [](const fs::path& f) { WriteConstantPng(f, 20000, 4000, false); }, 20, nullptr},
    // interlaced ones keep which pixels are white, a bit each, past the limit for colours
    {"png_interlaced_16000", [](const fs::path& f) { WriteConstantPng(f, 16000, 16000, true); }, 16, nullptr},
    {"png_interlaced_16000_white_auto", [](const fs::path& f) { WriteConstantPng(f, 16000, 16000, true); }, 16,
     kNoInterlace, true},
    {"gif_20000_wide", [](const fs::path& f) { WriteConstantGif(f, 20000, 2000, false); }, 20, nullptr},
    {"gif_interlaced_30000", [](const fs::path& f) { WriteConstantGif(f, 30000, 30000, true); }, 30, nullptr},
    {"gif_interlaced_65535_by_30000", [](const fs::path& f) { WriteConstantGif(f, 65535, 30000, true); }, 66,
     kNoInterlace},
    {"gif_interlaced_8000_white_auto", [](const fs::path& f) { WriteConstantGif(f, 8000, 8000, true); }, 8, nullptr,
     true},
    // JPEG: baseline streams, progressive is refused from its header
    {"jpeg_baseline_8000", [](const fs::path& f) { WriteConstantJpeg(f, 8000, 8000, false); }, 8, nullptr},
    {"jpeg_progressive_20000", [](const fs::path& f) { WritePatchedJpeg(f, 20000, 20000, true); }, 20,
     "сохраните его как обычный JPEG"},
    {"jpeg_progressive_20000_grid_too_large", [](const fs::path& f) { WritePatchedJpeg(f, 20000, 20000, true); }, 10,
     "сохраните его как обычный JPEG"},
    // more pixels than are read within the time bound, whatever the memory
    {"png_of_a_million_by_a_million", &WriteMillionByMillionPng, 200, "читались бы дольше 30 с"},
    // WebP: decoded whole by libwebp, so refused from its header past the limit
    {"webp_lossy_16383", [](const fs::path& f) { WritePatchedWebp(f, 16383, 16383, false); }, 17,
     "сохраните его в PNG или JPEG"},
    {"webp_lossless_16383", [](const fs::path& f) { WritePatchedWebp(f, 16383, 16383, true); }, 17,
     "сохраните его в PNG или JPEG"},
};

class Bombs : public testing::TestWithParam<Bomb> {};

TEST_P(Bombs, ConvertedOrRefusedAtOnceWithinTheMemoryLimit) {
  const Bomb& bomb = GetParam();
  test::TempDir dir;
  const fs::path picture = dir / "bomb", puzzle = dir / "puzzle.jcp";
  bomb.write(picture);
  std::vector<std::string> argv{TALVEK_CONVERT, "-k", std::to_string(bomb.k), "-o", puzzle.string()};
  if (bomb.automatic) argv.insert(argv.end(), {"--white", "auto"});
  argv.push_back(picture.string());
  const test::MeasuredOutcome run = test::RunMeasured(argv, dir.path());
  if (bomb.refusal == nullptr) {
    EXPECT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
    const std::string cells = test::FileText(puzzle);
    EXPECT_EQ(cells.find('0'), std::string::npos) << cells.substr(0, 200);
    EXPECT_NE(cells.find('1'), std::string::npos);
  } else {
    EXPECT_EQ(run.outcome.exitCode, 1);
    EXPECT_NE(run.outcome.err.find(bomb.refusal), std::string::npos) << run.outcome.err;
    EXPECT_FALSE(fs::exists(puzzle));
  }
#ifndef TALVEK_UNDER_SANITIZER
  EXPECT_LE(run.peakBytes, kMemoryLimit) << run.peakBytes / 1'000'000 << " MB";
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Bombs, testing::ValuesIn(kBombs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvek
