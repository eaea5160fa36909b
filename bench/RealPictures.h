#pragma once

// Pictures nobody here drew, as Debian's packages install them: clip art, icons, photographs, a
// scanned page. A benchmark looks them up where the packages put them and leaves out those
// missing (scripts/setup.sh --bench installs the packages).

#include <filesystem>
#include <vector>

namespace talvek::bench {

struct RealPicture {
  const char* name;  // short, for the benchmark's lines
  const char* kind;  // line art, silhouette, cartoon, icon, pattern, photograph, scan, lettering
  std::filesystem::path file;
  const char* package;  // the Debian package that installs it
  const char* licence;
  bool photograph;  // converted with the white level Otsu's method picks, as --white auto does
};

// Those installed on this machine.
std::vector<RealPicture> InstalledRealPictures();

}  // namespace talvek::bench
