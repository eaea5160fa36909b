#include "tests/support/BmpWriter.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

namespace talvek::test {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::uint32_t DefaultMask(const BmpFormat& format, int channel) {
  const std::uint32_t given[] = {format.red, format.green, format.blue};
  if (given[channel] != 0) return given[channel];
  const std::uint32_t five[] = {0x7C00, 0x03E0, 0x001F};
  const std::uint32_t eight[] = {0xFF0000, 0x00FF00, 0x0000FF};
  return format.bitCount == 16 ? five[channel] : eight[channel];
}

// The colour's channel rounded to the nearest level the mask can hold, in place.
std::uint32_t Level(std::uint8_t value, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  return std::uint32_t((value * max + 127) / 255) << shift;
}

// The index of each colour in a palette, its first where it comes twice: looked up once per
// pixel of pictures of millions, so not by a search of the palette.
class PaletteIndexes {
 public:
  explicit PaletteIndexes(const std::vector<Rgb>& palette) {
    for (std::size_t i = palette.size(); i-- > 0;) indexes_[Key(palette[i])] = std::uint32_t(i);
  }
  std::uint32_t operator()(Rgb colour) const {
    const auto found = indexes_.find(Key(colour));
    if (found == indexes_.end()) throw std::invalid_argument("colour not in the test palette");
    return found->second;
  }

 private:
  static std::uint32_t Key(Rgb colour) { return std::uint32_t(colour.r) << 16 | colour.g << 8 | colour.b; }
  std::unordered_map<std::uint32_t, std::uint32_t> indexes_;
};

// Stored rows in order: bottom-up unless the format is top-down.
std::vector<int> StoredRowOrder(const TestPicture& picture, const BmpFormat& format) {
  std::vector<int> rows(std::size_t(picture.height));
  for (int i = 0; i < picture.height; ++i) rows[std::size_t(i)] = format.topDown ? i : picture.height - 1 - i;
  return rows;
}

std::vector<std::uint8_t> PackRows(const TestPicture& picture, const BmpFormat& format) {
  const std::size_t stride = (std::size_t(picture.width) * format.bitCount + 31) / 32 * 4;
  const PaletteIndexes paletteIndex(format.palette);
  std::vector<std::uint8_t> out;
  for (int y : StoredRowOrder(picture, format)) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < picture.width; ++x) {
      const Rgb p = picture.at(x, y);
      const std::size_t bit = std::size_t(x) * format.bitCount;
      if (format.bitCount <= 8) {
        row[bit / 8] |= std::uint8_t(paletteIndex(p) << (8 - format.bitCount - bit % 8));
      } else if (format.bitCount == 24) {
        row[bit / 8] = p.b;
        row[bit / 8 + 1] = p.g;
        row[bit / 8 + 2] = p.r;
      } else {
        const std::uint32_t word = Level(p.r, DefaultMask(format, 0)) | Level(p.g, DefaultMask(format, 1)) |
                                   Level(p.b, DefaultMask(format, 2)) | format.alpha;
        for (int i = 0; i < format.bitCount / 8; ++i) row[bit / 8 + i] = std::uint8_t(word >> (8 * i));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Runs of two or more equal pixels are runs; stretches of three or more single pixels are literals.
std::vector<std::uint8_t> EncodeRle(const TestPicture& picture, const BmpFormat& format) {
  const bool rle24 = format.compression == BmpFormat::kRle24;
  const bool rle4 = format.compression == BmpFormat::kRle4;
  const PaletteIndexes paletteIndex(format.palette);
  auto putPixel = [&](std::vector<std::uint8_t>& out, Rgb p) {
    if (rle24) {
      out.insert(out.end(), {p.b, p.g, p.r});
    } else {
      out.push_back(std::uint8_t(paletteIndex(p)));
    }
  };
  std::vector<std::uint8_t> out;
  for (int y : StoredRowOrder(picture, format)) {
    int x = 0;
    while (x < picture.width) {
      int run = 1;
      while (x + run < picture.width && run < 255 && picture.at(x + run, y) == picture.at(x, y)) ++run;
      int singles = 0;
      while (run == 1 && x + singles < picture.width && singles < 255 &&
             (x + singles + 1 == picture.width || picture.at(x + singles + 1, y) != picture.at(x + singles, y)))
        ++singles;
      if (singles >= 3) {
        out.push_back(0);
        out.push_back(std::uint8_t(singles));
        std::vector<std::uint8_t> literal;
        for (int i = 0; i < singles; ++i) putPixel(literal, picture.at(x + i, y));
        if (rle4) {  // two pixels to a byte
          std::vector<std::uint8_t> packed((literal.size() + 1) / 2, 0);
          for (std::size_t i = 0; i < literal.size(); ++i) packed[i / 2] |= std::uint8_t(literal[i] << (i % 2 ? 0 : 4));
          literal = packed;
        }
        if (literal.size() % 2) literal.push_back(0);
        out.insert(out.end(), literal.begin(), literal.end());
        x += singles;
        continue;
      }
      out.push_back(std::uint8_t(run));
      std::vector<std::uint8_t> value;
      putPixel(value, picture.at(x, y));
      if (rle4) value[0] = std::uint8_t(value[0] << 4 | value[0]);
      out.insert(out.end(), value.begin(), value.end());
      x += run;
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

}  // namespace

void TestPicture::Fill(int x0, int y0, int w, int h, Rgb colour) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) at(x, y) = colour;
}

std::vector<std::uint8_t> EncodeBmp24(const TestPicture& picture) {
  const std::uint32_t stride = (std::uint32_t(picture.width) * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = stride * std::uint32_t(picture.height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, std::uint32_t(picture.width));
  Put32(out, std::uint32_t(picture.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb p = picture.at(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    for (std::uint32_t pad = std::uint32_t(picture.width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmpWith(const BmpFormat& format, int width, int height,
                                        std::span<const std::uint8_t> pixelData) {
  const bool os2v1 = format.headerSize == 12;
  const bool masksAfterHeader =
      format.compression == BmpFormat::kBitFields && (format.headerSize == 40 || format.headerSize == 64);
  const std::uint32_t paletteBytes = std::uint32_t(format.palette.size()) * (os2v1 ? 3 : 4);
  const std::uint32_t pixelOffset = 14 + format.headerSize + (masksAfterHeader ? 12 : 0) + paletteBytes;
  const std::uint32_t storedHeight = format.topDown ? std::uint32_t(-height) : std::uint32_t(height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + std::uint32_t(pixelData.size()));
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, std::uint32_t(format.headerSize));
  if (os2v1) {
    Put16(out, std::uint32_t(width));
    Put16(out, storedHeight);
    Put16(out, 1);
    Put16(out, std::uint32_t(format.bitCount));
  } else {
    std::vector<std::uint8_t> info;
    Put32(info, std::uint32_t(width));
    Put32(info, storedHeight);
    Put16(info, 1);
    Put16(info, std::uint32_t(format.bitCount));
    Put32(info, format.compression);
    Put32(info, std::uint32_t(pixelData.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, std::uint32_t(format.palette.size()));
    Put32(info, 0);
    if (format.headerSize >= 108) {
      Put32(info, format.red);
      Put32(info, format.green);
      Put32(info, format.blue);
      Put32(info, format.alpha);
    }
    info.resize(std::size_t(format.headerSize) - 4, 0);
    out.insert(out.end(), info.begin(), info.end());
  }
  if (masksAfterHeader) {
    Put32(out, format.red);
    Put32(out, format.green);
    Put32(out, format.blue);
  }
  for (const Rgb& entry : format.palette) {
    out.insert(out.end(), {entry.b, entry.g, entry.r});
    if (!os2v1) out.push_back(0);
  }
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  return out;
}

std::vector<std::uint8_t> EncodeBmp(const TestPicture& picture, const BmpFormat& format) {
  const bool rle = format.compression == BmpFormat::kRle8 || format.compression == BmpFormat::kRle4 ||
                   format.compression == BmpFormat::kRle24;
  const std::vector<std::uint8_t> pixels = rle ? EncodeRle(picture, format) : PackRows(picture, format);
  return EncodeBmpWith(format, picture.width, picture.height, pixels);
}

void Patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  bytes.at(offset) = std::uint8_t(value);
  bytes.at(offset + 1) = std::uint8_t(value >> 8);
}

void Patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  Patch16(bytes, offset, value & 0xFFFF);
  Patch16(bytes, offset + 2, value >> 16);
}

void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!stream.flush()) throw std::runtime_error("cannot write test file " + file.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read test file " + file.string());
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string FileText(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

}  // namespace talvek::test
