#include "codecs/WebpCodec.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "codecs/DecodedRows.h"
#include "codecs/LibraryInput.h"

namespace talvek {

namespace {

// Enough for the headers that give the size and the features.
constexpr std::size_t kHeaderBytes = 4096;

FaultCause CauseOf(VP8StatusCode status, bool headerRead) {
  using enum FaultCause;
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return PictureTooLargeForMemory;
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return WebpUnsupported;
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED:
      return headerRead ? PixelsCutShort : HeaderCut;
    default:
      return WebpBadData;
  }
}

// What libwebp keeps while it decodes: the whole picture in its output, and where the data is
// lossless, the whole picture again as its own words of four bytes; an alpha plane a byte a pixel.
std::uint64_t DecoderBytes(const WebPBitstreamFeatures& features) {
  constexpr int kLossless = 2;
  const std::uint64_t pixels = std::uint64_t(features.width) * std::uint64_t(features.height);
  const std::uint64_t output = pixels * (features.has_alpha ? 4 : 3);
  const std::uint64_t own = features.format == kLossless ? pixels * 4 : features.has_alpha ? pixels : 0;
  return output + own;
}

struct DecoderDelete {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

class WebpRows final : public RowDecoder {
 public:
  WebpRows(const ByteSource& bytes, const WholePicture&) : input_(bytes) {
    std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(kHeaderBytes, input_.Size())));
    if (!input_.ReadExact(head.data(), head.size())) {
      input_.Rethrow();
      Refuse(FaultCause::HeaderCut);
    }
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(head.data(), head.size(), &features);
    if (status != VP8_STATUS_OK) Fail(status);
    if (features.has_animation) Refuse(FaultCause::WebpAnimation);
    headerRead_ = true;
    width_ = features.width, height_ = features.height, alpha_ = features.has_alpha != 0;
    CheckMemory(FaultCause::WebpTooLarge, {width_, height_, DecoderBytes(features)});
    input_.Seek(0);
    decoder_.reset(WebPINewRGB(alpha_ ? MODE_BGRA : MODE_BGR, nullptr, 0, 0));
    if (!decoder_) throw std::bad_alloc();
    row_.emplace(std::size_t(width_) * 3);
  }

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  RowKind Kind() const { return RowKind::Bgr24; }
  std::vector<Rgb> Palette() const { return {}; }

  void NextRow() override {
    const std::int32_t y = nextRow_++;
    // Feeds the decoder until it has finished row y.
    while (decodedRows_ <= y) {
      std::size_t got = 0;
      const std::uint8_t* bytes = input_.Next(LibraryInput::kPiece, got);
      if (got == 0) Fail(VP8_STATUS_NOT_ENOUGH_DATA);
      const VP8StatusCode status = WebPIAppend(decoder_.get(), bytes, got);
      if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) Fail(status);
      int lastRow = 0, width = 0, height = 0, stride = 0;
      pixels_ = WebPIDecGetRGB(decoder_.get(), &lastRow, &width, &height, &stride);
      if (pixels_ != nullptr && (width != width_ || height != height_)) Refuse(FaultCause::WebpBadData);
      decodedRows_ = pixels_ ? lastRow : 0;
      stride_ = std::size_t(stride);
    }
    const std::uint8_t* in = pixels_ + std::size_t(y) * stride_;
    std::uint8_t* out = row_->Data();
    if (!alpha_) {
      std::memcpy(out, in, std::size_t(width_) * 3);
      return;
    }
    for (std::int32_t x = 0; x < width_; ++x, in += 4, out += 3)
      out[0] = OverWhite(in[0], in[3]), out[1] = OverWhite(in[1], in[3]), out[2] = OverWhite(in[2], in[3]);
  }

  const std::uint8_t* Row() override { return row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  [[noreturn]] void Fail(VP8StatusCode status) const {
    input_.Rethrow();
    Refuse(CauseOf(status, headerRead_));
  }

  LibraryInput input_;
  std::unique_ptr<WebPIDecoder, DecoderDelete> decoder_;
  bool headerRead_ = false;
  std::int32_t width_ = 0, height_ = 0;
  bool alpha_ = false;
  const std::uint8_t* pixels_ = nullptr;  // the decoder's picture, of which decodedRows_ are done
  std::size_t stride_ = 0;
  std::int32_t decodedRows_ = 0;
  std::optional<LayoutRow> row_;
  std::int32_t nextRow_ = 0;
};

bool IsWebp(std::span<const std::uint8_t> head) {
  return head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WEBP", 4) == 0;
}

}  // namespace

const PictureCodec& WebpCodec() {
  static const LibraryCodec<WebpRows> codec(&IsWebp);
  return codec;
}

}  // namespace talvek
