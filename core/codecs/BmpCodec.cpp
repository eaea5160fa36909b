/*
 * Opens a BMP in two steps: the header reader checks every field, then the encoding it found picks
 * the row decoder. Rows are decoded later, one for each NextRow call. The codec holds no state, so
 * a single shared instance serves all callers.
 */
#include "codecs/BmpCodec.h"

#include <memory>

#include "codecs/BmpHeader.h"
#include "codecs/BmpPlainRows.h"
#include "codecs/BmpRleRows.h"

namespace talvek {
namespace {

class Bmp final : public PictureCodec {
 public:
  // "BA" is an OS/2 bitmap array, which the header reader names as such.
  bool Recognizes(std::span<const std::uint8_t> head) const override {
    return head.size() >= 2 && head[0] == 'B' && (head[1] == 'M' || head[1] == 'A');
  }

  DecodedPicture Open(const ByteSource& bytes, const WholePicture&) const override {
    BmpHeader header = ReadBmpHeader(bytes);
    DecodedPicture picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.topDown = header.topDown;
    picture.rowKind = header.rowKind;
    picture.masks = header.masks;
    picture.storedRowBytes = header.stride;
    if (header.encoding == PixelEncoding::Plain) {
      picture.rows = std::make_unique<BmpPlainRows>(header, bytes);
    } else {
      picture.rows = std::make_unique<BmpRleRows>(header, bytes);
      // A plain picture's length was checked along with its headers, but an RLE stream shows a cut
      // only while its rows decode.
      picture.cutShort = FaultCause::RleCut;
    }
    picture.palette = std::move(header.palette);
    return picture;
  }
};

}  // namespace

const PictureCodec& BmpCodec() {
  static const Bmp codec;
  return codec;
}

}  // namespace talvek
