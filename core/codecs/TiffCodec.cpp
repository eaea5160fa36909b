#include "codecs/TiffCodec.h"

#include <memory>

#include "codecs/TiffFile.h"
#include "codecs/TiffRgbaRows.h"
#include "codecs/TiffSampleRows.h"
#include "picture/PictureLimits.h"

namespace talvek {

namespace {

bool IsTiff(std::span<const std::uint8_t> head) {
  if (head.size() < 4) return false;
  const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
  const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return little || big;
}

class Tiff final : public PictureCodec {
 public:
  bool Recognizes(std::span<const std::uint8_t> head) const override { return IsTiff(head); }

  DecodedPicture Open(const ByteSource& bytes, const WholePicture& whole) const override {
    auto file = std::make_unique<TiffFile>(bytes);
    DecodedPicture picture;
    const std::uint32_t width = file->Field32(TIFFTAG_IMAGEWIDTH), height = file->Field32(TIFFTAG_IMAGELENGTH);
    if (width == 0 || height == 0) file->Fail(FaultCause::TiffBadStructure);
    if (width > std::uint32_t(kMaxPictureSide) || height > std::uint32_t(kMaxPictureSide))
      Refuse(FaultCause::SideTooLarge);
    picture.width = std::int32_t(width);
    picture.height = std::int32_t(height);
    if (const std::optional<TiffSamples> layout = SampleLayoutOf(*file)) {
      auto rows = std::make_unique<TiffSampleRows>(std::move(file), *layout, whole);
      picture.rowKind = rows->Kind();
      picture.palette = rows->Palette();
      picture.rows = std::move(rows);
    } else {
      picture.rowKind = RowKind::Bgr24;
      picture.rows = std::make_unique<TiffRgbaRows>(std::move(file));
    }
    return picture;
  }
};

}  // namespace

const PictureCodec& TiffCodec() {
  static const Tiff codec;
  return codec;
}

}  // namespace talvek
