#include "bench/RealPictures.h"

#include <system_error>

namespace talvek::bench {

namespace {

constexpr const char* kClipArt = "/usr/share/openclipart/png/";
constexpr const char* kIcons = "/usr/share/icons/gnome/256x256/";
constexpr const char* kSamples = "/usr/lib/python3/dist-packages/skimage/data/";
// openclipart's own words; each file's author is in the .txt beside it in openclipart-svg.
constexpr const char* kClipArtLicence = "public domain (Creative Commons dedication)";
constexpr const char* kIconLicence = "GPL-3+ or CC-BY-SA-3.0 (gnome-icon-theme's copyright)";

std::filesystem::path In(const char* folder, const char* file) { return std::filesystem::path(folder) / file; }

}  // namespace

std::vector<RealPicture> InstalledRealPictures() {
  const std::vector<RealPicture> all = {
      {"australia", "line art", In(kClipArt, "geography/australia-outline-without-boundaries.png"), "openclipart-png",
       kClipArtLicence, false},
      {"tasmania", "line art", In(kClipArt, "geography/tasmania-outline.png"), "openclipart-png", kClipArtLicence,
       false},
      {"palette", "line art", In(kClipArt, "computer/icons/flat-theme/action/palette_lineart.png"), "openclipart-png",
       kClipArtLicence, false},
      {"man", "silhouette", In(kClipArt, "people/silhouette_male_1.png"), "openclipart-png", kClipArtLicence, false},
      {"plane", "silhouette", In(kClipArt, "transportation/vehicles/plane_silhouet_mo_01.png"), "openclipart-png",
       kClipArtLicence, false},
      {"padlock", "silhouette", In(kClipArt, "signs_and_symbols/padlock_silhouette_a.j.__01.png"), "openclipart-png",
       kClipArtLicence, false},
      {"penguin", "cartoon", In(kClipArt, "animals/emperor_penguin_ralf_ste_01.png"), "openclipart-png",
       kClipArtLicence, false},
      {"crawfish", "cartoon", In(kClipArt, "animals/crawfish1_bw_ganson.png"), "openclipart-png", kClipArtLicence,
       false},
      {"dragon", "cartoon", In(kClipArt, "animals/dragon_head_nicu_buculei_01.png"), "openclipart-png", kClipArtLicence,
       false},
      {"dots", "pattern", In(kClipArt, "special/patterns/pattern-dots-square-grid-14.png"), "openclipart-png",
       kClipArtLicence, false},
      {"crosses", "pattern", In(kClipArt, "special/patterns/pattern-crosses-1.png"), "openclipart-png", kClipArtLicence,
       false},
      {"calculator", "icon", In(kIcons, "apps/accessories-calculator.png"), "gnome-icon-theme", kIconLicence, false},
      {"editor", "icon", In(kIcons, "apps/accessories-text-editor.png"), "gnome-icon-theme", kIconLicence, false},
      {"camera", "photograph", In(kSamples, "camera.png"), "python3-skimage", "CC0 (Lav Varshney)", true},
      {"astronaut", "photograph", In(kSamples, "astronaut.png"), "python3-skimage", "public domain (NASA)", true},
      {"cat", "photograph", In(kSamples, "chelsea.png"), "python3-skimage", "CC0 (Stefan van der Walt)", true},
      {"coins", "photograph", In(kSamples, "coins.png"), "python3-skimage", "no known copyright restrictions", true},
      {"rocket", "photograph", In(kSamples, "rocket.jpg"), "python3-skimage", "public domain (SpaceX)", true},
      {"page", "scan", In(kSamples, "page.png"), "python3-skimage", "scikit-image's BSD-3-Clause", true},
      {"text", "lettering", In(kSamples, "text.png"), "python3-skimage", "public domain", true},
      {"horse", "silhouette", In(kSamples, "horse.png"), "python3-skimage", "CC0 (Andreas Preuss)", false},
  };
  std::vector<RealPicture> installed;
  for (const RealPicture& picture : all) {
    std::error_code error;
    if (std::filesystem::is_regular_file(picture.file, error)) installed.push_back(picture);
  }
  return installed;
}

}  // namespace talvek::bench
