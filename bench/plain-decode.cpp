// The libraries' own plain decode, the decoder benchmark's limit: the whole picture into one
// buffer of red, green and blue with each library's simplest call, and nothing else. Prints
// a sum of the bytes, so that nothing is left undone.
//
// usage: talvek-plain-decode FILE   (PNG, JPEG or WebP, by its first bytes)

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <spng.h>
#include <webp/decode.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes DecodePng(const Bytes& file) {
  spng_ctx* context = spng_ctx_new(0);
  spng_set_png_buffer(context, file.data(), file.size());
  std::size_t size = 0;
  if (spng_decoded_image_size(context, SPNG_FMT_RGB8, &size) != 0) throw std::runtime_error("libspng");
  Bytes out(size);
  if (spng_decode_image(context, out.data(), out.size(), SPNG_FMT_RGB8, 0) != 0) throw std::runtime_error("libspng");
  spng_ctx_free(context);
  return out;
}

Bytes DecodeJpeg(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), file.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Bytes out(std::size_t(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + std::size_t(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

Bytes DecodeWebp(const Bytes& file) {
  int width = 0, height = 0;
  std::uint8_t* rgb = WebPDecodeRGB(file.data(), file.size(), &width, &height);
  if (rgb == nullptr) throw std::runtime_error("libwebp");
  Bytes out(rgb, rgb + std::size_t(width) * std::size_t(height) * 3);
  WebPFree(rgb);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: talvek-plain-decode FILE\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12) throw std::runtime_error("too short");
    const Bytes pixels = file[0] == 0x89 ? DecodePng(file) : file[0] == 0xFF ? DecodeJpeg(file) : DecodeWebp(file);
    std::cout << std::accumulate(pixels.begin(), pixels.end(), std::uint64_t(0)) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "talvek-plain-decode: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
