#include "tests/support/WebpWriter.h"

#include <webp/encode.h>

#include <stdexcept>

namespace talvek::test {

std::vector<std::uint8_t> EncodeWebp(const TestPicture& picture, bool lossless,
                                     const std::vector<std::uint8_t>& alpha) {
  const int channels = alpha.empty() ? 3 : 4;
  std::vector<std::uint8_t> samples;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const Rgb c = picture.pixels[i];
    samples.insert(samples.end(), {c.r, c.g, c.b});
    if (channels == 4) samples.push_back(alpha[i]);
  }
  const int stride = picture.width * channels;
  std::uint8_t* out = nullptr;
  std::size_t size = 0;
  if (channels == 3)
    size = lossless ? WebPEncodeLosslessRGB(samples.data(), picture.width, picture.height, stride, &out)
                    : WebPEncodeRGB(samples.data(), picture.width, picture.height, stride, 90, &out);
  else
    size = lossless ? WebPEncodeLosslessRGBA(samples.data(), picture.width, picture.height, stride, &out)
                    : WebPEncodeRGBA(samples.data(), picture.width, picture.height, stride, 90, &out);
  if (size == 0) throw std::runtime_error("libwebp failed to write the test picture");
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

}  // namespace talvek::test
