// Writes the memory and time benchmark's pictures: small files of huge pictures, one of each
// kind and layout that once took too much. A picture already there is kept.
//
// usage: talvek-make-bomb-pictures FOLDER

#include <filesystem>
#include <functional>
#include <iostream>

#include "tests/support/BombPictures.h"

namespace fs = std::filesystem;
using namespace talvek::test;

// Goes through a fixed table that pairs a file name with a callable writing that picture, and
// makes each one missing from the folder given as the only argument. The loop then prints the path
// and size on disk, whether the picture was just written or already there. An exception ends the
// run with status 1 and leaves the later entries undone, while a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: talvek-make-bomb-pictures FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const struct {
    const char* name;
    // One signature for all entries: each lambda captures nothing and holds its own sizes and
    // flags, so the loop needs to know only the path.
    std::function<void(const fs::path&)> write;
  } bombs[] = {
      {"tiff-40000-strips-6553.tif", [](const fs::path& f) { WriteConstantTiff(f, 40000, 40000, 6553, 0, 1); }},
      {"tiff-40000-tiles-4096.tif", [](const fs::path& f) { WriteConstantTiff(f, 40000, 40000, 0, 4096, 1); }},
      {"tiff-20000-rgb-tiles-4096.tif", [](const fs::path& f) { WriteConstantTiff(f, 20000, 20000, 0, 4096, 3); }},
      {"png-30000-interlaced.png", [](const fs::path& f) { WriteConstantPng(f, 30000, 30000, true); }},
      {"png-20000.png", [](const fs::path& f) { WriteConstantPng(f, 20000, 20000, false); }},
      {"gif-30000-interlaced.gif", [](const fs::path& f) { WriteConstantGif(f, 30000, 30000, true); }},
      {"gif-65535.gif", [](const fs::path& f) { WriteConstantGif(f, 65535, 65535, false); }},
      {"gif-65535-frame-inset.gif", [](const fs::path& f) { WriteConstantGif(f, 65535, 65535, false, 1); }},
      {"jpeg-20000-progressive.jpg", [](const fs::path& f) { WriteConstantJpeg(f, 20000, 20000, true); }},
      {"jpeg-20000-baseline.jpg", [](const fs::path& f) { WriteConstantJpeg(f, 20000, 20000, false); }},
      {"webp-16383-lossy.webp", [](const fs::path& f) { WriteConstantWebp(f, 16383, 16383, false); }},
      {"webp-16383-lossless.webp", [](const fs::path& f) { WriteConstantWebp(f, 16383, 16383, true); }},
  };
  try {
    for (const auto& bomb : bombs) {
      const fs::path file = folder / bomb.name;
      // Only the name is looked up, not the content. After changing an entry's sizes, rename it or
      // delete the old picture, or the old one stays.
      if (!fs::exists(file)) bomb.write(file);
      std::cout << file.string() << ": " << fs::file_size(file) << " bytes\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "talvek-make-bomb-pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
