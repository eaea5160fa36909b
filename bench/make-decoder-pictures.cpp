// Writes the decoder benchmark's pictures from the benchmark's 8000 x 8000 BMP: the same
// pixels as PNG, as progressive JPEG and as WebP, each through its own library's encoder (the
// tests' writers for JPEG and WebP). A picture already there is kept.
//
// usage: talvek-make-decoder-pictures FOLDER   (which holds rgb24-8000.bmp)

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "codecs/PictureCodecs.h"
#include "picture/PixelSource.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/WebpWriter.h"

namespace fs = std::filesystem;

namespace {

using talvek::test::TestPicture;

TestPicture ReadBmp(const fs::path& file) {
  talvek::PixelSource source(file, talvek::PictureCodecs());
  TestPicture picture(source.Width(), source.Height());
  std::vector<talvek::Rgb> row(std::size_t(picture.width));
  std::int32_t y = 0;
  while (source.NextRow(y)) {
    source.RowColours(row);
    std::copy(row.begin(), row.end(), picture.pixels.begin() + std::ptrdiff_t(y) * picture.width);
  }
  return picture;
}

void Save(const fs::path& file, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  std::cout << file.string() << ": written\n";
}

void Save(const fs::path& file, const std::vector<std::uint8_t>& bytes) { Save(file, bytes.data(), bytes.size()); }

// The pixels as libspng takes them: red, green, blue, the top row first.
static_assert(sizeof(talvek::Rgb) == 3);

void WritePng(const TestPicture& picture, const fs::path& file) {
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = std::uint32_t(picture.width), header.height = std::uint32_t(picture.height);
  header.bit_depth = 8, header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(context, &header);
  int error = spng_encode_image(context, picture.pixels.data(), picture.pixels.size() * sizeof(talvek::Rgb),
                                SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t size = 0;
  void* png = error == 0 ? spng_get_png_buffer(context, &size, &error) : nullptr;
  if (png == nullptr) throw std::runtime_error(std::string("libspng: ") + spng_strerror(error));
  Save(file, static_cast<const std::uint8_t*>(png), size);
  std::free(png);
  spng_ctx_free(context);
}

void WriteProgressiveJpeg(const TestPicture& picture, const fs::path& file) {
  Save(file, talvek::test::EncodeJpeg(picture, talvek::test::JpegKind::Progressive));
}

void WriteWebp(const TestPicture& picture, const fs::path& file) {
  Save(file, talvek::test::EncodeWebp(picture, false));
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
      void (*write)(const TestPicture&, const fs::path&);
    } kinds[] = {{"rgb24-8000.png", &WritePng},
                 {"rgb24-8000-progressive.jpg", &WriteProgressiveJpeg},
                 {"rgb24-8000.webp", &WriteWebp}};
    std::optional<TestPicture> picture;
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
