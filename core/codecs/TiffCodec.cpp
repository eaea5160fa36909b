#include "codecs/TiffCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "codecs/DecodedRows.h"
#include "codecs/LibraryInput.h"
#include "picture/PictureLimits.h"

namespace talvek {

namespace {

// The most one band of decoded rows (four bytes a pixel) or one of libtiff's buffers may take.
constexpr std::uint64_t kBandLimit = std::uint64_t(1) << 30;
constexpr tmsize_t kLibraryAllocationLimit = tmsize_t(256) << 20;

struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

class TiffRows final : public RowDecoder {
 public:
  explicit TiffRows(const ByteSource& bytes) : input_(bytes) {
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLibraryAllocationLimit);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffRows::Failed, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffRows::Ignored, this);
    tiff_.reset(TIFFClientOpenExt("picture", "rm", this, &TiffRows::Read, &TiffRows::Write, &TiffRows::Seek,
                                  &TiffRows::Close, &TiffRows::Size, &TiffRows::Map, &TiffRows::Unmap, options.get()));
    if (!tiff_) Fail(FaultCause::TiffBadStructure);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff_.get(), message))
      Fail(failed_ ? FaultCause::TiffBadStructure : FaultCause::TiffUnsupported);
    if (!TIFFRGBAImageBegin(&image_, tiff_.get(), 1, message)) Fail(FaultCause::TiffBadStructure);
    begun_ = true;
    headerRead_ = true;
    image_.req_orientation = ORIENTATION_TOPLEFT;
    if (image_.width == 0 || image_.height == 0) Refuse(FaultCause::TiffBadStructure);
    if (image_.width > std::uint32_t(kMaxPictureSide) || image_.height > std::uint32_t(kMaxPictureSide))
      Refuse(FaultCause::SideTooLarge);
    std::uint32_t rows = 0;
    if (TIFFIsTiled(tiff_.get())) {
      TIFFGetField(tiff_.get(), TIFFTAG_TILELENGTH, &rows);
    } else {
      TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_ROWSPERSTRIP, &rows);
    }
    bandRows_ = std::clamp<std::uint32_t>(rows, 1, image_.height);
    if (std::uint64_t(image_.width) * bandRows_ * 4 > kBandLimit) Refuse(FaultCause::PictureTooLargeForMemory);
    row_.emplace(std::size_t(image_.width) * 3);
  }

  ~TiffRows() override {
    if (begun_) TIFFRGBAImageEnd(&image_);
  }

  std::int32_t Width() const { return std::int32_t(image_.width); }
  std::int32_t Height() const { return std::int32_t(image_.height); }
  RowKind Kind() const { return RowKind::Bgr24; }
  std::vector<Rgb> Palette() const { return {}; }

  void NextRow() override {
    const std::uint32_t y = nextRow_++;
    if (y >= bandTop_ + bandHeight_) ReadBand(y);
    const std::uint32_t* in = band_.data() + std::size_t(y - bandTop_) * image_.width;
    std::uint8_t* out = row_->Data();
    // libtiff's colours come with alpha multiplied in already: over white they gain what the
    // alpha leaves of the white.
    for (std::uint32_t x = 0; x < image_.width; ++x, out += 3) {
      const std::uint32_t pixel = in[x];
      const unsigned white = 255 - TIFFGetA(pixel);
      out[0] = std::uint8_t(std::min(255u, TIFFGetB(pixel) + white));
      out[1] = std::uint8_t(std::min(255u, TIFFGetG(pixel) + white));
      out[2] = std::uint8_t(std::min(255u, TIFFGetR(pixel) + white));
    }
  }

  const std::uint8_t* Row() override { return row_->Data(); }
  bool CanSeek() const override { return false; }
  void SeekToRow(std::int32_t) override {}

 private:
  void ReadBand(std::uint32_t top) {
    bandTop_ = top;
    bandHeight_ = std::min(bandRows_, image_.height - top);
    band_.assign(std::size_t(image_.width) * bandHeight_, 0);
    image_.row_offset = int(top);
    if (!TIFFRGBAImageGet(&image_, band_.data(), image_.width, bandHeight_) || failed_) Fail(FaultCause::TiffBadData);
  }

  [[noreturn]] void Fail(FaultCause cause) const {
    input_.Rethrow();
    if (input_.RanOut()) Refuse(headerRead_ ? FaultCause::PixelsCutShort : FaultCause::HeaderCut);
    Refuse(cause);
  }

  static TiffRows& Of(thandle_t handle) { return *static_cast<TiffRows*>(handle); }

  static int Failed(TIFF*, void* self, const char*, const char*, va_list) {
    static_cast<TiffRows*>(self)->failed_ = true;
    return 1;  // handled: nothing goes to standard error
  }
  static int Ignored(TIFF*, void*, const char*, const char*, va_list) { return 1; }

  static tmsize_t Read(thandle_t handle, void* out, tmsize_t size) {
    LibraryInput& input = Of(handle).input_;
    auto* bytes = static_cast<std::uint8_t*>(out);
    tmsize_t done = 0;
    while (done < size) {
      std::size_t got = 0;
      const std::uint8_t* piece = input.Next(std::size_t(size - done), got);
      if (got == 0) break;
      std::memcpy(bytes + done, piece, got);
      done += tmsize_t(got);
    }
    return done;
  }
  static tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
  static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    LibraryInput& input = Of(handle).input_;
    const toff_t base = whence == SEEK_CUR ? input.Offset() : whence == SEEK_END ? input.Size() : 0;
    input.Seek(base + offset);
    return input.Offset();
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) { return Of(handle).input_.Size(); }
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}

  LibraryInput input_;
  std::unique_ptr<TIFF, TiffClose> tiff_;
  TIFFRGBAImage image_{};
  bool begun_ = false;
  bool headerRead_ = false;
  bool failed_ = false;
  std::uint32_t bandRows_ = 1;
  std::uint32_t bandTop_ = 0, bandHeight_ = 0;
  std::vector<std::uint32_t> band_;
  std::optional<LayoutRow> row_;
  std::uint32_t nextRow_ = 0;
};

bool IsTiff(std::span<const std::uint8_t> head) {
  if (head.size() < 4) return false;
  const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
  const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return little || big;
}

}  // namespace

const PictureCodec& TiffCodec() {
  static const LibraryCodec<TiffRows> codec(&IsTiff);
  return codec;
}

}  // namespace talvek
