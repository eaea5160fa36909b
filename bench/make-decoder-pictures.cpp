// Writes the decoder benchmark's pictures from the benchmark's 8000 x 8000 BMP: the same
// pixels as PNG, as progressive JPEG and as WebP, each through its own library's encoder.
// A picture already there is kept.
//
// usage: talvek-make-decoder-pictures FOLDER   (which holds rgb24-8000.bmp)

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <spng.h>
#include <webp/encode.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"

namespace fs = std::filesystem;

namespace {

struct Rgb8 {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;  // red, green, blue, the top row first
};

Rgb8 ReadBmp(const fs::path& file) {
  talvek::PixelSource source(file, talvek::PictureCodecs());
  Rgb8 picture{source.Width(), source.Height(), {}};
  picture.bytes.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
  std::vector<talvek::Rgb> row(std::size_t(picture.width));
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    std::uint8_t* out = picture.bytes.data() + std::size_t(y) * std::size_t(picture.width) * 3;
    for (const talvek::Rgb& c : row) *out++ = c.r, *out++ = c.g, *out++ = c.b;
  }
  return picture;
}

void Save(const fs::path& file, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  std::cout << file.string() << ": written\n";
}

void WritePng(const Rgb8& picture, const fs::path& file) {
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = std::uint32_t(picture.width), header.height = std::uint32_t(picture.height);
  header.bit_depth = 8, header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(context, &header);
  int error =
      spng_encode_image(context, picture.bytes.data(), picture.bytes.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t size = 0;
  void* png = error == 0 ? spng_get_png_buffer(context, &size, &error) : nullptr;
  if (png == nullptr) throw std::runtime_error(std::string("libspng: ") + spng_strerror(error));
  Save(file, static_cast<const std::uint8_t*>(png), size);
  std::free(png);
  spng_ctx_free(context);
}

void WriteProgressiveJpeg(const Rgb8& picture, const fs::path& file) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(picture.width), info.image_height = JDIMENSION(picture.height);
  info.input_components = 3, info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.bytes.data() + std::size_t(info.next_scanline) * picture.width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Save(file, buffer, size);
  std::free(buffer);
}

void WriteWebp(const Rgb8& picture, const fs::path& file) {
  std::uint8_t* webp = nullptr;
  const std::size_t size =
      WebPEncodeRGB(picture.bytes.data(), picture.width, picture.height, picture.width * 3, 90, &webp);
  if (size == 0) throw std::runtime_error("libwebp cannot encode the picture");
  Save(file, webp, size);
  WebPFree(webp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: talvek-make-decoder-pictures FOLDER\n";
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    const struct {
      const char* name;
      void (*write)(const Rgb8&, const fs::path&);
    } kinds[] = {{"rgb24-8000.png", &WritePng},
                 {"rgb24-8000-progressive.jpg", &WriteProgressiveJpeg},
                 {"rgb24-8000.webp", &WriteWebp}};
    std::optional<Rgb8> picture;
    for (const auto& kind : kinds) {
      if (fs::exists(folder / kind.name)) {
        std::cout << (folder / kind.name).string() << ": present\n";
        continue;
      }
      if (!picture) picture = ReadBmp(folder / "rgb24-8000.bmp");
      kind.write(*picture, folder / kind.name);
    }
  } catch (const std::exception& e) {
    std::cerr << "talvek-make-decoder-pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
