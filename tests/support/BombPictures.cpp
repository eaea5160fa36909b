#include "tests/support/BombPictures.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvek::test {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kGrey = 0x80;

std::ofstream Create(const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return out;
}

void Put(std::ofstream& out, const std::uint8_t* bytes, std::size_t size) {
  out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
  if (!out) throw std::runtime_error("cannot write a picture");
}

void Put(std::ofstream& out, const std::vector<std::uint8_t>& bytes) { Put(out, bytes.data(), bytes.size()); }

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) out.push_back(byte);
}

void StoreBigEndian(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(value >> (24 - 8 * i));
}

void PutPngChunk(std::ofstream& out, const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> chunk(12 + size);
  StoreBigEndian(chunk.data(), std::uint32_t(size));
  std::memcpy(chunk.data() + 4, type, 4);
  if (size > 0) std::memcpy(chunk.data() + 8, data, size);
  StoreBigEndian(chunk.data() + 8 + size, std::uint32_t(crc32(0, chunk.data() + 4, uInt(size + 4))));
  Put(out, chunk);
}

// The bytes a PNG's filtered rows take: a filter byte and the pixels of each row of each pass.
std::uint64_t PngRawBytes(std::uint32_t width, std::uint32_t height, bool interlaced) {
  if (!interlaced) return std::uint64_t(height) * (1 + std::uint64_t(width));
  constexpr std::array<std::array<std::uint32_t, 4>, 7> kPasses{
      {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
  std::uint64_t bytes = 0;
  for (const auto& [x0, y0, dx, dy] : kPasses) {
    const std::uint64_t columns = width > x0 ? (width - x0 + dx - 1) / dx : 0;
    const std::uint64_t rows = height > y0 ? (height - y0 + dy - 1) / dy : 0;
    if (columns > 0) bytes += rows * (1 + columns);
  }
  return bytes;
}

// Codes of a growing width into bytes, the first code in the lowest bits, as GIF packs them.
class CodeWriter {
 public:
  void Put(unsigned code, int width) {
    bits_ |= std::uint64_t(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(std::uint8_t(bits_));
      bits_ >>= 8, count_ -= 8;
    }
  }
  std::vector<std::uint8_t> Finish() {
    if (count_ > 0) bytes_.push_back(std::uint8_t(bits_));
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

void WriteConstantTiff(const fs::path& file, std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip,
                       std::uint32_t tileSide, int samples) {
  TIFF* tiff = TIFFOpen(file.c_str(), "w8");  // BigTIFF: the offsets of a huge picture may pass 4 GB
  if (tiff == nullptr) throw std::runtime_error("libtiff cannot write " + file.string());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
               samples == 4   ? PHOTOMETRIC_SEPARATED
               : samples == 3 ? PHOTOMETRIC_RGB
                              : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
  bool written = true;
  if (tileSide > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileSide);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileSide);
    const std::vector<std::uint8_t> tile(std::size_t(TIFFTileSize64(tiff)), kGrey);
    for (std::uint32_t y = 0; y < height; y += tileSide)
      for (std::uint32_t x = 0; x < width; x += tileSide)
        written = written && TIFFWriteTile(tiff, const_cast<std::uint8_t*>(tile.data()), x, y, 0, 0) >= 0;
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    const std::vector<std::uint8_t> row(std::size_t(width) * std::size_t(samples), kGrey);
    for (std::uint32_t y = 0; y < height; ++y)
      written = written && TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(row.data()), y, 0) >= 0;
  }
  TIFFClose(tiff);
  if (!written) throw std::runtime_error("libtiff cannot write " + file.string());
}

void WriteConstantPng(const fs::path& file, std::uint32_t width, std::uint32_t height, bool interlaced) {
  std::ofstream out = Create(file);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Put(out, signature, sizeof signature);
  std::uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, std::uint8_t(interlaced)};  // 8-bit grey
  StoreBigEndian(header, width);
  StoreBigEndian(header + 4, height);
  PutPngChunk(out, "IHDR", header, sizeof header);
  // Every row's filter byte and pixels are 0: black throughout.
  z_stream zlib{};
  if (deflateInit(&zlib, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("zlib cannot start");
  const std::vector<std::uint8_t> zeros(std::size_t(1) << 20, 0);
  std::vector<std::uint8_t> compressed(std::size_t(1) << 20);
  std::uint64_t left = PngRawBytes(width, height, interlaced);
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const std::size_t piece = std::size_t(std::min<std::uint64_t>(left, zeros.size()));
    zlib.next_in = const_cast<Bytef*>(zeros.data());
    zlib.avail_in = uInt(piece);
    left -= piece;
    do {
      zlib.next_out = compressed.data();
      zlib.avail_out = uInt(compressed.size());
      status = deflate(&zlib, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      const std::size_t produced = compressed.size() - zlib.avail_out;
      if (produced > 0) PutPngChunk(out, "IDAT", compressed.data(), produced);
    } while (zlib.avail_out == 0);
  }
  deflateEnd(&zlib);
  PutPngChunk(out, "IEND", nullptr, 0);
}

void WriteConstantGif(const fs::path& file, std::uint16_t width, std::uint16_t height, bool interlaced,
                      std::uint16_t inset) {
  std::ofstream out = Create(file);
  std::vector<std::uint8_t> head;
  Append(head, {'G', 'I', 'F', '8', '9', 'a'});
  const auto put16 = [&](std::uint16_t value) {
    head.insert(head.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
  };
  put16(width), put16(height);
  Append(head, {0x80, 0, 0, kGrey, kGrey, kGrey, 255, 255, 255});  // a palette of two: grey, white
  head.push_back(',');
  put16(inset), put16(inset), put16(std::uint16_t(width - inset)), put16(std::uint16_t(height - inset));
  head.push_back(interlaced ? 0x40 : 0);
  head.push_back(2);  // the smallest code size: codes 0-3 colours, 4 clear, 5 end
  Put(out, head);
  // The k-th code after the clear is the run of k pixels (code 4 + k, the entry it defines
  // itself) until the table is full at 4095, then that longest run (4091 pixels) again and again.
  constexpr unsigned kClear = 4, kEnd = 5;
  constexpr std::uint64_t kLongest = 4095 - 4;
  const auto widthAt = [](std::uint64_t k) {
    int bits = 3;
    while (bits < 12 && 5 + k > (std::uint64_t(1) << bits)) ++bits;
    return bits;
  };
  CodeWriter codes;
  codes.Put(kClear, 3);
  std::uint64_t left = std::uint64_t(width - inset) * std::uint64_t(height - inset), k = 1;
  for (; left > 0; ++k) {
    // The last run, shorter, has the code of its length: every length below k has one by now.
    const std::uint64_t run = std::min<std::uint64_t>({k, kLongest, left});
    codes.Put(run == 1 ? 0 : unsigned(4 + run), widthAt(k));
    left -= run;
  }
  codes.Put(kEnd, widthAt(k));
  const std::vector<std::uint8_t> data = codes.Finish();
  for (std::size_t done = 0; done < data.size(); done += 255) {
    const std::uint8_t size = std::uint8_t(std::min<std::size_t>(255, data.size() - done));
    Put(out, &size, 1);
    Put(out, data.data() + done, size);
  }
  const std::uint8_t trailer[] = {0, ';'};
  Put(out, trailer, sizeof trailer);
}

void WriteConstantJpeg(const fs::path& file, std::uint32_t width, std::uint32_t height, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
  jpeg_stdio_dest(&info, out);
  info.image_width = width, info.image_height = height;
  info.input_components = 1, info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(width, kGrey);
  JSAMPROW rows[] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

void WriteConstantWebp(const fs::path& file, int width, int height, bool lossless) {
  const std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3, kGrey);
  std::uint8_t* webp = nullptr;
  const std::size_t size = lossless ? WebPEncodeLosslessRGB(pixels.data(), width, height, width * 3, &webp)
                                    : WebPEncodeRGB(pixels.data(), width, height, width * 3, 75, &webp);
  if (size == 0) throw std::runtime_error("libwebp cannot encode " + file.string());
  std::ofstream out = Create(file);
  Put(out, webp, size);
  WebPFree(webp);
}

void WritePatchedJpeg(const fs::path& file, std::uint16_t width, std::uint16_t height, bool progressive) {
  WriteConstantJpeg(file, 64, 64, progressive);
  std::vector<std::uint8_t> jpeg = ReadAll(file);
  // The frame header, FF C2 progressive or FF C0 baseline: its length, precision, then height and width.
  const std::uint8_t marker = progressive ? 0xC2 : 0xC0;
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != marker) continue;
    jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
    jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
    std::ofstream out = Create(file);
    Put(out, jpeg);
    return;
  }
  throw std::runtime_error("libjpeg wrote no frame header");
}

void WritePatchedWebp(const fs::path& file, int width, int height, bool lossless) {
  WriteConstantWebp(file, 64, 64, lossless);
  std::vector<std::uint8_t> webp = ReadAll(file);
  // The simple format: "RIFF", its size, "WEBP", then the one chunk "VP8 " or "VP8L" at 12.
  if (webp.size() < 30) throw std::runtime_error("libwebp wrote too little");
  if (lossless) {
    // After the signature byte 0x2F: 14 bits of width - 1, 14 of height - 1, alpha, version.
    std::uint32_t bits = std::uint32_t(webp[21]) | std::uint32_t(webp[22]) << 8 | std::uint32_t(webp[23]) << 16 |
                         std::uint32_t(webp[24]) << 24;
    bits = (bits & ~0x0FFFFFFFu) | std::uint32_t(width - 1) | std::uint32_t(height - 1) << 14;
    for (int i = 0; i < 4; ++i) webp[std::size_t(21 + i)] = std::uint8_t(bits >> (8 * i));
  } else {
    // After the frame tag and the start code: 14 bits of width and 14 of height, each with 2 of scale.
    webp[26] = std::uint8_t(width), webp[27] = std::uint8_t(width >> 8 & 0x3F);
    webp[28] = std::uint8_t(height), webp[29] = std::uint8_t(height >> 8 & 0x3F);
  }
  std::ofstream out = Create(file);
  Put(out, webp);
}

}  // namespace talvek::test
