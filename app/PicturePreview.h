#pragma once

#include <QImage>
#include <QSize>
#include <filesystem>

#include "bands/WhiteLevel.h"

namespace talvek {

// A picture scaled down to fit a box, and the picture's own size in pixels.
struct PicturePreview {
  QImage image;
  int width = 0;
  int height = 0;
};

// The size a width x height picture is shown at in `box`: its own size when it fits,
// otherwise scaled down to touch the box, keeping its proportions (at least one pixel).
QSize FitPreviewSize(int width, int height, QSize box);

// Reads the picture (of any kind the readers know) once, in bands, and averages it down to
// FitPreviewSize as it goes, so that even a huge picture needs little memory and costs about
// what its conversion costs. Pixels white at `level` are shown white. A file the reader
// refuses throws its PictureError.
PicturePreview LoadPreview(const std::filesystem::path& file, QSize box, WhiteLevel level = {});

}  // namespace talvek
