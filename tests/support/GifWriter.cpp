#include "tests/support/GifWriter.h"

#include <gif_lib.h>

#include <array>
#include <stdexcept>

namespace talvek::test {

namespace {

int Write(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

void Check(int result) {
  if (result != GIF_OK) throw std::runtime_error("giflib failed to write the test picture");
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifPicture& picture) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, &Write, &error);
  if (gif == nullptr) throw std::runtime_error("giflib failed to start the test picture");
  ColorMapObject* map = GifMakeMapObject(int(picture.palette.size()), nullptr);
  for (std::size_t i = 0; i < picture.palette.size(); ++i)
    map->Colors[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
  EGifSetGifVersion(gif, true);
  Check(EGifPutScreenDesc(gif, picture.screenWidth, picture.screenHeight, 8, 0, picture.localPalette ? nullptr : map));
  for (int frame = 0; frame < (picture.secondFrame ? 2 : 1); ++frame) {
    if (picture.transparent >= 0) {
      GraphicsControlBlock control{};
      control.TransparentColor = picture.transparent;
      std::array<GifByteType, 4> block{};
      EGifGCBToExtension(&control, block.data());
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(block.size()), block.data()));
    }
    Check(EGifPutImageDesc(gif, picture.left, picture.top, picture.width, picture.height, picture.interlaced,
                           picture.localPalette ? map : nullptr));
    // An interlaced frame is written in the order of its passes.
    std::vector<int> rows;
    if (picture.interlaced) {
      for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < picture.height; y += step) rows.push_back(y);
    } else {
      for (int y = 0; y < picture.height; ++y) rows.push_back(y);
    }
    for (int y : rows) {
      std::vector<GifPixelType> line(picture.indexes.begin() + std::ptrdiff_t(y) * picture.width,
                                     picture.indexes.begin() + std::ptrdiff_t(y + 1) * picture.width);
      if (frame == 1)
        for (GifPixelType& index : line) index = 0;  // a second frame that would show
      Check(EGifPutLine(gif, line.data(), picture.width));
    }
  }
  GifFreeMapObject(map);
  Check(EGifCloseFile(gif, &error));
  return out;
}

}  // namespace talvek::test
